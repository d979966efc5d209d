/*
 * Checks where widgets land on the screen and how much of an image its fill covers. The layout
 * tests anchor images under a canvas on the null render backend, change the screen size, the
 * canvas or a transform, and compare screenRect() with hand-worked pixels. A new screen size or
 * canvas setting is followed by layout(), which resize() includes. The fill test needs no engine
 * and measures the triangles from fillShape().
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

class LayoutTest : public ::testing::Test {
protected:
    Engine engine;
    Render& render = engine.emplace<Render>(Backend::Null, 1280, 720);
    Ui& ui = engine.emplace<Ui>(engine);
    Scene& scene = engine.newScene("layout");
    Object& canvasObject = scene.createObject("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();

    Image& addImage(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size,
                    Object* parent = nullptr) {
        Object& o = scene.createObject("Image", parent ? parent : &canvasObject);
        RectLayout& l = o.addComponent<RectLayout>();
        l.anchorMin = anchorMin;
        l.anchorMax = anchorMax;
        l.pivot = pivot;
        l.size = size;
        l.setAnchoredPosition(position);
        return o.addComponent<Image>();
    }
    void resize(int w, int h) {
        render.setScreenSize(w, h);
        ui.layout();
    }
};

void expectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.width, expected.width, 1e-2f);
    EXPECT_NEAR(actual.height, expected.height, 1e-2f);
}

TEST_F(LayoutTest, CornerAnchoredWidgetStaysInItsCornerAsTheScreenChanges) {
    Image& skip = addImage({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    // The pivot is the image's own top right corner, held 10 units in from the screen's: x = 1280
    // - 10 - 100 = 1170 and y = 720 - 10 - 50 = 660.
    expectRect(skip.screenRect(), {1170, 660, 100, 50});

    resize(2560, 1440);  // twice the design size: everything doubles
    expectRect(skip.screenRect(), {2340, 1320, 200, 100});

    resize(1600, 720);  // wider; the scale follows the width (1.25)
    // The scale 1600 / 1280 = 1.25 turns the margin into 12.5 and the width into 125, so 137.5
    // comes off the right edge. The canvas is then 720 / 1.25 = 576 units high.
    expectRect(skip.screenRect(), {1600 - 137.5f, 720 - 75, 125, 62.5f});
    EXPECT_NEAR(canvas.size().y, 576, 1e-3f);

    canvas.matchWidthOrHeight = 1;  // now the height: scale 1
    ui.layout();
    expectRect(skip.screenRect(), {1490, 660, 100, 50});
}

TEST_F(LayoutTest, StretchedAnchorsFillTheParentAndChildrenNest) {
    // With stretched anchors the size is added to the anchored span: 1280 - 40 = 1240 wide and
    // centred, which leaves 20 on each side.
    Image& panel = addImage({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    expectRect(panel.screenRect(), {20, 20, 1240, 680});
    Image& bar = addImage({0, 0}, {1, 0}, {0, 0}, {10, 10}, {-20, 30}, &panel.object());
    // Measured from the panel: 20 + 10 = 30 for the corner, 1240 - 20 = 1220 for the width.
    expectRect(bar.screenRect(), {30, 30, 1220, 30});
    resize(640, 360);
    expectRect(bar.screenRect(), {15, 15, 610, 15});
}

// Tweens move UI objects by their transforms; the layout must not put them back.
TEST_F(LayoutTest, MovingOrScalingTheTransformMovesTheWidget) {
    Image& card = addImage({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    Vec3 home = card.transform().position();
    EXPECT_NEAR(home.x, 640, 1e-3f);
    card.transform().setPosition({-500, home.y, home.z});
    ui.layout();
    expectRect(card.screenRect(), {-600, 310, 200, 100});
    // The offset is worked out from the moved transform: a centre at -500 is 1140 left of the
    // anchor at 640.
    EXPECT_NEAR(card.object().getComponent<RectLayout>()->currentAnchoredPosition().x, -1140, 1e-3f);

    card.transform().setPosition(home);
    card.transform().setLocalScale({0.5f, 2, 1});
    expectRect(card.screenRect(), {590, 260, 100, 200});
    // (600, 450) is inside the scaled rectangle but outside the unscaled one, and (700, 360) the
    // reverse, so the hit test has to follow the scale.
    EXPECT_TRUE(card.contains({600, 450}));
    EXPECT_FALSE(card.contains({700, 360}));
    card.transform().setLocalScale({0, 0, 0});
    EXPECT_FALSE(card.contains({640, 360})) << "scaled to nothing";
}

struct FillCase {
    FillMethod method;
    // May lie outside 0 to 1; the cases expect 1.5 to fill like 1 and -1 like 0.
    float amount;
    float area;
};

TEST(ImageFill, FilledAreaFollowsTheAmount) {
    const FillCase cases[] = {
        {FillMethod::Horizontal, 0, 0},       {FillMethod::Horizontal, 0.42f, 0.42f},
        {FillMethod::Horizontal, 1.5f, 1},    {FillMethod::Vertical, 0.3f, 0.3f},
        {FillMethod::Radial, 0.125f, 0.125f}, {FillMethod::Radial, 0.25f, 0.25f},
        {FillMethod::Radial, 0.5f, 0.5f},     {FillMethod::Radial, 0.875f, 0.875f},
        {FillMethod::Radial, 1, 1},           {FillMethod::Radial, -1, 0},
    };
    for (const FillCase& c : cases) {
        std::vector<Vec2> t = fillShape(c.method, c.amount);
        ASSERT_EQ(t.size() % 3, 0u);
        float area = 0;
        // Three points make a triangle, and half the cross product of two of its sides is its
        // area. The absolute value makes the winding irrelevant, while overlapping triangles would
        // count twice and overshoot the expected area.
        for (std::size_t i = 0; i + 2 < t.size(); i += 3)
            area += std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) -
                              (t[i + 1].y - t[i].y) * (t[i + 2].x - t[i].x)) /
                    2;
        EXPECT_NEAR(area, c.area, 1e-5f) << "method " << static_cast<int>(c.method) << " amount " << c.amount;
        for (Vec2 p : t) {
            EXPECT_GE(std::min(p.x, p.y), -1e-6f);
            EXPECT_LE(std::max(p.x, p.y), 1 + 1e-6f);
        }
    }
    // Radial fill sweeps clockwise from the top: a quarter covers the upper right.
    for (Vec2 p : fillShape(FillMethod::Radial, 0.25f)) EXPECT_GE(std::min(p.x, p.y), 0.5f - 1e-6f);
}

}  // namespace
}  // namespace engine
