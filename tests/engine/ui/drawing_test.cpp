/*
 * Draws small UI scenes offscreen and judges them by the colours in the captured picture. Each
 * test adds widgets under the fixture's canvas, calls draw() to run a frame and keep the result in
 * `frame`, then reads it with pixel() or countNear(), both in canvas units. A later change to a
 * widget shows in those readers after another draw().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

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

TEST_F(UiDrawingTest, PressedAndDisabledButtonsAreTinted) {
    Object& o = widget("Play", {0, 0}, {200, 100});
    o.addComponent<Image>().color = {1, 1, 1, 1};
    Button& button = o.addComponent<Button>();
    draw();
    EXPECT_LT(colourDistance(pixel({640, 360}), {1, 1, 1, 1}), 0.02f);
    ui.handleContact(
        {ContactEvent::Kind::Down, 0, {320, 180}});  // pixels: the centre of the 640 × 360 screen
    draw();
    EXPECT_LT(colourDistance(pixel({640, 360}), {0.78f, 0.78f, 0.78f, 1}), 0.02f);
    ui.handleContact({ContactEvent::Kind::Up, 0, {320, 180}});
    button.interactable = false;
    draw();
    // 0.39 is half of the 0.78 seen while pressed.
    EXPECT_LT(colourDistance(pixel({640, 360}), {0.39f, 0.39f, 0.39f, 1}), 0.03f)
        << "half-transparent grey on black";
}

}  // namespace
}  // namespace engine
