#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/shape_builder.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

float cross(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Straight-line distance in RGB. Alpha is left out, so see-through widgets are judged by their
// blended result.
float colourDistance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

/// Offscreen at half the design size: one canvas unit is half a pixel.
class UiDrawingTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and later ones use earlier ones:
    // makeCanvas() needs `scene`, which needs `engine`.
    Engine engine;
    Render& render = engine.emplace<Render>(RenderSettings{
        Backend::Offscreen, 640, 360, std::string(RIDGELINE_CONTENT_DIR) + "/fonts/DejaVuSans.ttf"});
    Ui& ui = engine.emplace<Ui>(engine);
    Scene& scene = engine.newScene("ui");
    Object& canvas = makeCanvas();
    std::shared_ptr<Texture> frame;

    Object& makeCanvas() {
        Object& cam = scene.createObject("Cam");
        cam.addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
        Object& o = scene.createObject("Canvas");
        o.addComponent<Canvas>();
        return o;
    }
    Object& widget(const std::string& name, Vec2 position, Vec2 size) {
        Object& o = scene.createObject(name, &canvas);
        RectLayout& l = o.addComponent<RectLayout>();
        l.size = size;
        l.setAnchoredPosition(position);
        return o;
    }
    void draw() {
        engine.frame(1.0f / 60);
        frame = render.capture();
    }
    // Needs a draw() first, as `frame` is empty until then. Canvas points count up from the bottom
    // and picture rows down from the top: (640, 360) halves to (320, 180) and reads row 359 - 180
    // = 179.
    Color pixel(Vec2 canvasPoint) {
        Vec2 p = canvasPoint * 0.5f;
        return frame->pixel(static_cast<int>(p.x), 359 - static_cast<int>(p.y));
    }
    int countNear(Rect canvasArea, Color colour) {
        int n = 0;
        // A step of 2 canvas units is one pixel, so no pixel is counted twice.
        for (float x = canvasArea.x; x < canvasArea.x + canvasArea.width; x += 2)
            for (float y = canvasArea.y; y < canvasArea.y + canvasArea.height; y += 2)
                if (colourDistance(pixel({x, y}), colour) < 0.15f) ++n;
        return n;
    }
};

// The loading bar: a partly filled image and a label reading its percentage.
TEST_F(UiDrawingTest, FilledImageShowsItsFilledPartAndTheLabelItsText) {
    Object& bar = widget("Loadbar", {0, -100}, {800, 40});
    Image& fill = bar.addComponent<Image>();
    fill.color = {0, 1, 0, 1};
    fill.fillAmount = 0.42f;
    Object& label = widget("Loading", {0, 0}, {600, 80});
    Text& text = label.addComponent<Text>();
    text.text = "Loading..42%";
    text.fontSize = 48;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = {1, 1, 1, 1};
    draw();

    // The bar spans x 240..1040 at y 260 in canvas units; 42% ends at x 576.
    EXPECT_LT(colourDistance(pixel({260, 260}), {0, 1, 0, 1}), 0.05f);
    EXPECT_LT(colourDistance(pixel({560, 260}), {0, 1, 0, 1}), 0.05f);
    EXPECT_LT(colourDistance(pixel({600, 260}), {0, 0, 0, 1}), 0.05f);
    // The 600 × 80 label is centred on (640, 360), which puts its corner at (340, 320).
    EXPECT_GT(countNear({340, 320, 600, 80}, {1, 1, 1, 1}), 30);

    text.setAlpha(0);
    fill.fillAmount = 1;
    draw();
    EXPECT_EQ(countNear({340, 320, 600, 80}, {1, 1, 1, 1}), 0);
    EXPECT_LT(colourDistance(pixel({1000, 260}), {0, 1, 0, 1}), 0.05f);
}

// A pressed button tints its face; a disabled one greys out whole, with the marks on it.
TEST_F(UiDrawingTest, PressedAndDisabledButtonsAreTinted) {
    Object& o = widget("Play", {0, 0}, {200, 100});
    o.addComponent<Image>().color = {1, 1, 1, 1};
    Button& button = o.addComponent<Button>();
    Object& mark = scene.createObject("Mark", &o);
    RectLayout& markLayout = mark.addComponent<RectLayout>();
    markLayout.size = {40, 40};
    markLayout.setAnchoredPosition({60, 0});  // canvas x 680..720
    mark.addComponent<Image>().color = {1, 1, 1, 1};
    const Vec2 face{640, 360}, onMark{700, 360};
    draw();
    EXPECT_LT(colourDistance(pixel(face), {1, 1, 1, 1}), 0.02f);
    ui.handleContact(
        {ContactEvent::Kind::Down, 0, {320, 180}});  // pixels: the centre of the 640 × 360 screen
    draw();
    EXPECT_LT(colourDistance(pixel(face), {0.78f, 0.78f, 0.78f, 1}), 0.02f);
    EXPECT_LT(colourDistance(pixel(onMark), {1, 1, 1, 1}), 0.02f) << "the mark keeps its colour";
    ui.handleContact({ContactEvent::Kind::Up, 0, {320, 180}});
    button.interactable = false;
    draw();
    EXPECT_LT(colourDistance(pixel(face), {0.39f, 0.39f, 0.39f, 1}), 0.03f)
        << "half-transparent grey on black";
    EXPECT_LT(colourDistance(pixel(onMark), {0.585f, 0.585f, 0.585f, 1}), 0.03f)
        << "and the mark on the face";
}

// A styled panel: rounded corners let the background through, the border runs inside the edge,
// the shadow falls below, and a pressed button sinks toward its shadow without moving its hits.
TEST_F(UiDrawingTest, RoundedPanelHasBorderAndShadowAndSinksWhenPressed) {
    const Color blue{0.1f, 0.2f, 0.9f, 1}, red{0.9f, 0.1f, 0.1f, 1}, black{0, 0, 0, 1},
        grey{0.5f, 0.5f, 0.5f, 1};
    scene.findPath("Cam")->getComponent<Camera>()->backgroundColor = grey;
    Object& o = widget("Panel", {0, 0}, {400, 200});  // canvas x 440..840, y 260..460
    Image& panel = o.addComponent<Image>();
    panel.color = blue;
    panel.cornerRadius = 40;
    panel.outlineWidth = 8;
    panel.outlineColor = red;
    panel.shadowColor = black;
    panel.shadowOffset = {0, -30};
    panel.shadowSoftness = 0;
    Button& button = o.addComponent<Button>();
    button.pressedOffset = {0, -20};
    Object& mark = scene.createObject("Mark", &o);
    mark.addComponent<RectLayout>().size = {60, 60};
    mark.addComponent<Icon>().shape = IconShape::Pause;
    draw();

    EXPECT_LT(colourDistance(pixel({444, 456}), grey), 0.05f) << "a rounded corner";
    EXPECT_LT(colourDistance(pixel({700, 360}), blue), 0.05f);
    EXPECT_LT(colourDistance(pixel({443, 360}), red), 0.05f) << "the border";
    EXPECT_LT(colourDistance(pixel({640, 244}), black), 0.05f) << "the shadow below";
    EXPECT_LT(colourDistance(pixel({640, 470}), grey), 0.05f) << "no shadow above";
    EXPECT_LT(colourDistance(pixel({630, 360}), {1, 1, 1, 1}), 0.05f) << "the icon's left bar";

    ui.handleContact({ContactEvent::Kind::Down, 0, {320, 180}});
    draw();
    EXPECT_LT(colourDistance(pixel({640, 452}), grey), 0.05f) << "the top sank";
    const Color pressedRed{0.9f * 0.78f, 0.1f * 0.78f, 0.1f * 0.78f, 1};
    EXPECT_LT(colourDistance(pixel({640, 244}), pressedRed), 0.05f)
        << "the bottom border moved onto the shadow";
    EXPECT_LT(colourDistance(pixel({630, 330}), {1, 1, 1, 1}), 0.05f) << "the icon sank with it";
    EXPECT_EQ(ui.buttonAt({320, 229}), &button) << "hits stay where the button rests";
    EXPECT_EQ(o.getComponent<Image>()->screenRect(), (Rect{220, 130, 200, 100}));
}

// A ring marks what lies beneath without covering it: its border alone, at full strength.
TEST_F(UiDrawingTest, RingDrawsItsBorderAlone) {
    const Color red{0.9f, 0.1f, 0.1f, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    scene.findPath("Cam")->getComponent<Camera>()->backgroundColor = grey;
    Object& o = widget("Ring", {0, 0}, {200, 200});  // canvas x 540..740, y 260..460
    Image& ring = o.addComponent<Image>();
    ring.color = {1, 1, 1, 1};
    ring.cornerRadius = 100;
    ring.outlineWidth = 10;
    ring.outlineColor = red;
    ring.fillCenter = false;
    draw();
    EXPECT_LT(colourDistance(pixel({640, 360}), grey), 0.05f) << "the middle shows through";
    EXPECT_LT(colourDistance(pixel({545, 360}), red), 0.05f) << "the border";
    EXPECT_LT(colourDistance(pixel({545, 265}), grey), 0.05f) << "outside the round";
}

TEST_F(UiDrawingTest, PartlyFilledRoundedBarEndsAtItsFill) {
    Object& o = widget("Bar", {0, 0}, {800, 40});  // canvas x 240..1040
    Image& bar = o.addComponent<Image>();
    bar.color = {0, 1, 0, 1};
    bar.cornerRadius = 20;
    bar.fillAmount = 0.5f;
    draw();
    EXPECT_LT(colourDistance(pixel({260, 360}), {0, 1, 0, 1}), 0.05f);
    EXPECT_LT(colourDistance(pixel({620, 360}), {0, 1, 0, 1}), 0.05f);
    EXPECT_LT(colourDistance(pixel({660, 360}), {0, 0, 0, 1}), 0.05f);
    EXPECT_LT(colourDistance(pixel({242, 378}), {0, 0, 0, 1}), 0.05f) << "the rounded start";
}

// Every icon draws inside its square, and its pieces are convex and counter-clockwise (the soft
// edge is grown outward along that winding; a piece wound the other way would shrink instead).
TEST_F(UiDrawingTest, EveryIconDrawsInsideItsSquare) {
    Object& o = widget("Icon", {0, 0}, {200, 200});  // canvas x 540..740, y 260..460
    Icon& icon = o.addComponent<Icon>();
    icon.color = {1, 1, 1, 1};
    for (std::size_t i = 1; i < std::size(kIconNames); ++i) {
        icon.shape = static_cast<IconShape>(i);
        SCOPED_TRACE(std::string(kIconNames[i]));
        for (const auto& piece : iconPieces(icon.shape)) {
            ASSERT_GE(piece.size(), 3u);
            for (std::size_t k = 0; k < piece.size(); ++k) {
                Vec2 a = piece[k], b = piece[(k + 1) % piece.size()], c = piece[(k + 2) % piece.size()];
                EXPECT_GE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), -1e-5f);
                EXPECT_LE(std::max(std::fabs(a.x), std::fabs(a.y)), 1.0f);
            }
        }
        draw();
        EXPECT_GT(countNear({540, 260, 200, 200}, {1, 1, 1, 1}), 200);
        EXPECT_EQ(
            countNear({400, 200, 120, 320}, {1, 1, 1, 1}) + countNear({760, 200, 120, 320}, {1, 1, 1, 1}), 0);
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A polygon of one colour is cut into triangles that cover it exactly once, keeping its winding,
// without the long slivers of a fan from one corner, whose edges a GPU drawing on the CPU pays
// for block by block.
TEST(ShapeBuilderTest, OneColourPolygonsAreCutIntoTrianglesWithShortInnerEdges) {
    struct Case {
        const char* what;
        std::vector<Vec2> outline;
    };
    std::vector<Vec2> disc;
    for (int k = 0; k < 40; ++k)
        disc.push_back(
            {100 * std::cos(0.157f * static_cast<float>(k)), 100 * std::sin(0.157f * static_cast<float>(k))});
    const Case cases[] = {{"triangle", {{0, 0}, {10, 0}, {0, 10}}},
                          {"quad", {{0, 0}, {10, 0}, {10, 4}, {0, 4}}},
                          {"panel", roundedRectOutline({0, 0, 400, 100}, 30, 24)},
                          {"button", roundedRectOutline({0, 0, 120, 120}, 20, 8)},
                          {"disc", disc}};
    for (const Case& c : cases) {
        ShapeBuilder shape([](Vec2 p) { return p; }, 1);
        shape.polygon(c.outline, Color{1, 1, 1, 1});
        const std::vector<Vertex2D>& v = shape.triangles();
        ASSERT_EQ(v.size(), 3 * (c.outline.size() - 2)) << c.what;
        float area = 0, outline = 0, edges = 0;
        for (std::size_t i = 0; i < c.outline.size(); ++i) {
            const Vec2 a = c.outline[i], b = c.outline[(i + 1) % c.outline.size()];
            area += cross({0, 0}, a, b) / 2;
            outline += (b - a).length();
        }
        float covered = 0;
        for (std::size_t t = 0; t < v.size(); t += 3) {
            const float twice = cross(v[t].position, v[t + 1].position, v[t + 2].position);
            EXPECT_GE(twice * area, 0) << c.what << ": a triangle turned over";
            covered += twice / 2;
            for (int k = 0; k < 3; ++k) edges += (v[t + (k + 1) % 3].position - v[t + k].position).length();
        }
        EXPECT_NEAR(covered, area, 1e-3f * std::abs(area)) << c.what;
        // A fan's come to 14 (the button) to 43 (the panel) times the outline.
        EXPECT_LT(edges, 12 * outline) << c.what;
    }
}

}  // namespace
}  // namespace engine
