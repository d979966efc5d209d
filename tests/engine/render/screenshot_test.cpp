#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "video_leak_pause.h"
#include "window_events.h"

namespace engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

/// An empty folder of the given name in the test's temporary folder.
std::filesystem::path emptyFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

float colourDistance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

/// An offscreen engine with one camera at z = −10 looking along +z.
class OffscreenTest : public ::testing::Test {
protected:
    Engine engine;
    Render& render = engine.emplace<Render>(RenderSettings{
        Backend::Offscreen, kWidth, kHeight, std::string(RIDGELINE_CONTENT_DIR) + "/fonts/DejaVuSans.ttf"});
    Scene& scene = engine.newScene("shots");
    Camera& camera = addCamera("Cam", {0, 0, -10});

    Camera& addCamera(const std::string& name, Vec3 position) {
        Object& o = scene.createObject(name);
        o.transform().setPosition(position);
        Camera& c = o.addComponent<Camera>();
        c.backgroundColor = {0.2f, 0.4f, 0.6f, 1};
        return c;
    }
    MeshRenderer& addBox(const std::string& name, Vec3 position, Vec3 size, Color color, int layer = 0) {
        Object& o = scene.createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(position);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = makeBox(size);
        r.color = color;
        return r;
    }
    Color pixelAt(const Camera& cam, Vec3 world) {
        Vec3 s = cam.worldToScreenPoint(world);
        return pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    /// Bottom-left origin, as screen points are.
    Color pixel(int x, int y) {
        if (!frame_) frame_ = render.capture();
        return frame_->pixel(x, kHeight - 1 - y);
    }
    void draw() {
        engine.frame(1.0f / 60);
        frame_ = nullptr;
    }

private:
    std::shared_ptr<Texture> frame_;
};

TEST_F(OffscreenTest, ScreenshotCornerIsTheBackgroundAndTheFileIsAPng) {
    addBox("Box", {0, 0, 0}, {2, 2, 2}, {1, 1, 1, 1});
    draw();
    EXPECT_LT(colourDistance(pixel(0, 0), camera.backgroundColor), 0.01f);
    EXPECT_LT(colourDistance(pixel(kWidth - 1, kHeight - 1), camera.backgroundColor), 0.01f);
    EXPECT_GT(colourDistance(pixelAt(camera, {0, 0, -1}), camera.backgroundColor), 0.3f)
        << "the box is drawn";

    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "render_corner.png";
    ASSERT_TRUE(render.saveScreenshot(file));
    std::shared_ptr<Texture> png = Texture::load(file, "shot");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), kWidth);
    EXPECT_EQ(png->height(), kHeight);
    EXPECT_LT(colourDistance(png->pixel(0, 0), camera.backgroundColor), 0.01f);

    log::Capture capture;
    EXPECT_FALSE(render.saveScreenshot("/nonexistent-folder/x.png"));
    EXPECT_TRUE(capture.contains("/nonexistent-folder/x.png"));
    EXPECT_EQ(Texture::load("/nonexistent-folder/x.png", "missing"), nullptr);
    EXPECT_TRUE(capture.contains("Texture: cannot read /nonexistent-folder/x.png"));
}

TEST_F(OffscreenTest, TexturesInAFolderAreNamedByTheirFiles) {
    const std::filesystem::path folder = emptyFolder("render_textures");
    draw();
    ASSERT_TRUE(render.saveScreenshot(folder / "sky.png"));
    ASSERT_TRUE(render.saveScreenshot(folder / "helmet_red.png"));
    { std::ofstream(folder / "broken.png") << "not a picture"; }
    { std::ofstream(folder / "notes.txt") << "skipped"; }

    AssetLibrary assets;
    log::Capture capture;
    EXPECT_EQ(loadTextures(assets, folder), 2);
    EXPECT_TRUE(capture.contains("broken.png"));
    ASSERT_NE(assets.find<Texture>("helmet_red"), nullptr);
    EXPECT_EQ(assets.find<Texture>("sky")->width(), kWidth);
    EXPECT_EQ(assets.find<Texture>("notes"), nullptr);
    EXPECT_EQ(loadTextures(assets, folder / "missing"), 0);
}

// A picture found by name has its size at once and its pixels when they are first read: the file
// read then is the one decoded. A file whose header is good and whose body is not shows clear.
TEST_F(OffscreenTest, PicturesAreDecodedWhenTheirPixelsAreFirstRead) {
    const std::filesystem::path folder = emptyFolder("render_lazy");
    draw();
    ASSERT_TRUE(render.saveScreenshot(folder / "sky.png"));
    std::string bytes;
    {
        std::ifstream in(folder / "sky.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    { std::ofstream(folder / "cut.png", std::ios::binary) << bytes.substr(0, 40); }

    AssetLibrary assets;
    ASSERT_EQ(loadTextures(assets, folder), 2);
    auto sky = assets.find<Texture>("sky");
    auto cut = assets.find<Texture>("cut");
    ASSERT_TRUE(sky && cut);
    EXPECT_EQ(sky->width(), kWidth);
    EXPECT_EQ(cut->width(), kWidth);
    // Gone before the first read: the pixels come from the file as it is then.
    std::filesystem::remove(folder / "sky.png");
    log::Capture capture;
    EXPECT_EQ(sky->pixel(0, 0).a, 0.0f) << "decoded when found, not when read";
    EXPECT_TRUE(capture.contains("sky.png"));

    EXPECT_EQ(cut->pixels().size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    EXPECT_EQ(cut->pixel(kWidth / 2, kHeight / 2).a, 0.0f);
    EXPECT_TRUE(capture.contains("cut.png"));
}

// A window on SDL's offscreen video driver goes through the window path (renderer chosen by SDL,
// frame read back from it) without a display.
TEST(WindowBackend, DrawsThroughTheOffscreenVideoDriver) {
    [[maybe_unused]] VideoLeakPause leakPause;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    Engine engine;
    Render& render = engine.emplace<Render>(Backend::Window, 200, 100);
    ASSERT_EQ(render.backend(), Backend::Window);
    EXPECT_EQ(render.screenWidth(), 200);
    Scene& scene = engine.newScene("window");
    Camera& camera = scene.createObject("Cam").addComponent<Camera>();
    camera.backgroundColor = {1, 0.5f, 0, 1};
    engine.frame(1.0f / 60);
    std::shared_ptr<Texture> frame = render.capture();
    ASSERT_NE(frame, nullptr);
    EXPECT_LT(colourDistance(frame->pixel(10, 10), camera.backgroundColor), 0.01f);
}

// A CPU frame reaches the window's own pixels in their layout (the offscreen driver's, the usual
// one: blue in the low byte), every row and column of it, in its colours.
TEST(WindowBackend, TheCpuFrameShowsInTheWindowInItsOwnColours) {
    [[maybe_unused]] VideoLeakPause leakPause;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    Engine engine;
    Render& render = engine.emplace<Render>(Backend::Window, 203, 101);
    ASSERT_EQ(render.backend(), Backend::Window);
    Camera& camera = engine.newScene("window").createObject("Cam").addComponent<Camera>();
    camera.backgroundColor = {1, 0.5f, 0, 1};
    engine.frame(1.0f / 60);
    fixtures::WindowEvents events(render);
    events.settle();
    SDL_Window* window = events.window();
    ASSERT_NE(window, nullptr);
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr);
    int wrong = 0;
    for (int y = 0; y < shown->h; ++y)
        for (int x = 0; x < shown->w; ++x) {
            Uint32 p;
            std::memcpy(&p, static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
            Uint8 r, g, b;
            SDL_GetRGB(p, shown->format, &r, &g, &b);
            wrong += r != 255 || g != 128 || b != 0;
        }
    EXPECT_EQ(wrong, 0) << "of " << shown->w << " x " << shown->h << " pixels in "
                        << SDL_GetPixelFormatName(shown->format->format);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
}

// F11 fills the display and gives the window back, and a resize by the desktop is followed: the
// drawing area takes the new size, with a GPU renderer and on the CPU alike, and the CPU frame is
// drawn whole at that size.
TEST(WindowBackend, TheFrameFollowsFullscreenAndResizes) {
    [[maybe_unused]] VideoLeakPause leakPause;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    for (const char* renderer : {"opengl", "software"}) {
        SCOPED_TRACE(std::string("renderer '") + renderer + "'");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer);
        Engine engine;
        Render& render = engine.emplace<Render>(Backend::Window, 200, 100);
        ASSERT_EQ(render.backend(), Backend::Window);
        Camera& camera = engine.newScene("window").createObject("Cam").addComponent<Camera>();
        camera.backgroundColor = {1, 0.5f, 0, 1};
        SDL_DisplayMode display;
        ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &display), 0);
        fixtures::WindowEvents events(render);
        auto expectSize = [&](int width, int height) {
            EXPECT_EQ(render.screenWidth(), width);
            EXPECT_EQ(render.screenHeight(), height);
            // This driver's GPU surface keeps its first size, so only the CPU frame can be read back.
            if (std::string(renderer) != "software") return;
            engine.frame(1.0f / 60);
            std::shared_ptr<Texture> frame = render.capture();
            ASSERT_NE(frame, nullptr);
            ASSERT_EQ(frame->width(), width);
            ASSERT_EQ(frame->height(), height);
            EXPECT_LT(colourDistance(frame->pixel(width - 1, height - 1), camera.backgroundColor), 0.01f);
        };
        events.settle();
        events.press(SDLK_F11);
        EXPECT_TRUE(render.fullscreen());
        expectSize(display.w, display.h);
        events.press(SDLK_F11);
        // (This driver keeps the display's size when the window leaves fullscreen: no size to check.)
        EXPECT_FALSE(render.fullscreen());
        SDL_SetWindowSize(events.window(), 320, 180);
        events.settle();
        expectSize(320, 180);
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
}

// Two identical boxes, one near and one far: with fog the far one takes on the fog colour.
TEST_F(OffscreenTest, FogTintsFarObjectsTowardTheFogColour) {
    const Color white{1, 1, 1, 1};
    const Color fog{0.9f, 0.1f, 0.1f, 1};
    addBox("Near", {-1.5f, 0, 0}, {1, 1, 1}, white);
    addBox("Far", {30, 0, 190}, {20, 20, 20}, white);
    for (bool fogged : {false, true}) {
        render.fog() = {fogged, fog, 5, 220};
        draw();
        Color nearPixel = pixelAt(camera, {-1.5f, 0, -0.5f});
        Color farPixel = pixelAt(camera, {30, 0, 180});
        if (!fogged) {
            EXPECT_LT(colourDistance(nearPixel, farPixel), 0.02f) << "same faces, same light";
        } else {
            EXPECT_LT(colourDistance(farPixel, fog), colourDistance(nearPixel, fog) - 0.5f);
            EXPECT_GT(farPixel.r - farPixel.g, 0.5f) << "far box is reddened";
        }
    }
}

// The level camera draws the scene except the controls' layer; the controls camera draws only that
// layer, over the level picture, without clearing it.
TEST_F(OffscreenTest, LayerMasksAndDepthOrderLetAButtonCameraDrawOverTheLevel) {
    constexpr int kControls = 5;
    const Color level{0, 0.8f, 0, 1}, button{0.9f, 0.9f, 0, 1};
    camera.cullingMask = ~(1 << kControls);
    Camera& controls = addCamera("Controls", {0, 0, -10});
    controls.orthographic = true;
    controls.depth = 1;
    controls.clearFlags = ClearFlags::DepthOnly;
    controls.cullingMask = 1 << kControls;
    addBox("Ground", {-3, 0, 0}, {2, 2, 2}, level);
    addBox("Gas", {3, 0, 0}, {1, 1, 1}, button, kControls);
    // A button-layer box right in front of the level camera: the level camera must skip it.
    addBox("Hidden", {0, -30, 0}, {1, 1, 1}, button, kControls);
    draw();

    EXPECT_GT(pixelAt(camera, {-3, 0, -1}).g, 0.4f);
    EXPECT_LT(pixelAt(camera, {-3, 0, -1}).r, 0.1f);
    Color gas = pixelAt(controls, {3, 0, -0.5f});
    EXPECT_GT(gas.r, 0.4f);
    EXPECT_GT(gas.g, 0.4f);
    EXPECT_LT(colourDistance(pixel(2, 2), camera.backgroundColor), 0.01f)
        << "depth-only camera keeps the level picture";

    controls.cullingMask = 0;
    draw();
    EXPECT_LT(colourDistance(pixelAt(controls, {3, 0, -0.5f}), camera.backgroundColor), 0.01f);
}

TEST_F(OffscreenTest, NearerObjectsCoverFartherOnesAndTextShowsInItsColour) {
    addBox("Back", {0, 0, 5}, {4, 4, 1}, {0, 0, 1, 1});
    addBox("Front", {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    Object& label = scene.createObject("Label");
    label.transform().setPosition({0, 3, 0});
    TextMesh& text = label.addComponent<TextMesh>();
    text.text = "RIDE";
    text.color = {1, 1, 0, 1};
    text.characterSize = 1.5f;
    draw();
    Color centre = pixelAt(camera, {0, 0, -0.5f});
    EXPECT_GT(centre.r, 0.5f);
    EXPECT_LT(centre.b, 0.1f);
    EXPECT_GT(pixelAt(camera, {1.5f, 1.5f, 4.5f}).b, 0.5f);

    int yellow = 0;
    Vec3 c = camera.worldToScreenPoint({0, 3.75f, 0});
    for (int x = static_cast<int>(c.x) - 40; x < static_cast<int>(c.x) + 40; ++x)
        for (int y = static_cast<int>(c.y) - 10; y < static_cast<int>(c.y) + 10; ++y)
            if (colourDistance(pixel(x, y), {1, 1, 0, 1}) < 0.1f) ++yellow;
    EXPECT_GT(yellow, 20);

    text.setAlpha(0);
    draw();
    yellow = 0;
    for (int x = static_cast<int>(c.x) - 40; x < static_cast<int>(c.x) + 40; ++x)
        for (int y = static_cast<int>(c.y) - 10; y < static_cast<int>(c.y) + 10; ++y)
            if (colourDistance(pixel(x, y), {1, 1, 0, 1}) < 0.1f) ++yellow;
    EXPECT_EQ(yellow, 0);
}

// Ground pictures hold their own light: the front and the top show their pictures' colours as they
// are, where a plain mesh face is shaded by the scene's light.
TEST_F(OffscreenTest, GroundShowsItsPicturesUnshaded) {
    const Color earth{0.6f, 0.3f, 0.1f, 1}, grass{0.2f, 0.7f, 0.2f, 1};
    Object& ground = scene.createObject("Ground");
    ground.transform().setPosition({0, -1.5f, 0});
    TerrainRenderer& t = ground.addComponent<TerrainRenderer>();
    t.surface = {{-4, 0}, {4, 0}};
    t.bottom = -3;
    t.depth = 4;
    t.face = Texture::solid("earth", 4, 4, earth);
    t.top = Texture::solid("grass", 4, 4, grass);
    draw();
    EXPECT_LT(colourDistance(pixelAt(camera, {0, -3, -2}), earth), 0.01f);
    EXPECT_LT(colourDistance(pixelAt(camera, {0, -1.5f, 0}), grass), 0.01f);
}

// Ground running from just before the camera far back: the line across the middle of its top
// picture shows where the middle of the ground is, not halfway up its picture on the screen.
TEST_F(OffscreenTest, APictureOnGroundReachingFarBackKeepsItsPerspective) {
    const Color front{0.9f, 0.1f, 0.1f, 1}, back{0.1f, 0.1f, 0.9f, 1};
    auto picture = std::make_shared<Texture>("halves", 2, 2);
    for (int x = 0; x < 2; ++x) {
        picture->setPixel(x, 0, back);  // the top row is the far edge
        picture->setPixel(x, 1, front);
    }
    Object& ground = scene.createObject("Ground");
    ground.transform().setPosition({0, -2, 0});
    TerrainRenderer& t = ground.addComponent<TerrainRenderer>();
    t.surface = {{-6, 0}, {6, 0}};
    t.bottom = -1;
    t.depth = 16;
    t.tile = 12;
    t.top = picture;
    draw();
    const Vec3 middle = camera.worldToScreenPoint({0, -2, 0});
    const int x = static_cast<int>(middle.x), y = static_cast<int>(middle.y);
    EXPECT_LT(colourDistance(pixel(x, y + 4), back), 0.05f);
    EXPECT_LT(colourDistance(pixel(x, y - 4), front), 0.05f);
}

// A mesh's own colours multiply the renderer's: one part keeps the red of its faces under a
// cyan-free tint, the white part takes the tint.
TEST_F(OffscreenTest, PartColoursOfAMeshMultiplyTheRenderersColour) {
    MeshBuilder b("TwoTone");
    b.color({1, 0, 0, 1});
    b.box({-1.5f, 0, 0}, {2, 2, 1});
    b.color({1, 1, 1, 1});
    b.box({1.5f, 0, 0}, {2, 2, 1});
    MeshRenderer& r = addBox("TwoTone", {0, 0, 0}, {1, 1, 1}, {0.5f, 1, 1, 1});
    r.mesh = b.done();
    draw();
    Color red = pixelAt(camera, {-1.5f, 0, -0.5f}), tint = pixelAt(camera, {1.5f, 0, -0.5f});
    EXPECT_GT(red.r, 0.25f);
    EXPECT_LT(red.r, 0.5f) << "the tint's red halves the part's";
    EXPECT_LT(red.g + red.b, 0.05f);
    EXPECT_GT(tint.g, 0.5f);
    EXPECT_LT(tint.r, tint.g * 0.6f);
}

// Seen from above, water covers what lies under its surface and leaves what stands out of it
// clear (the painter's order once drew the whole surface before anything in the pool).
TEST_F(OffscreenTest, WaterSeenFromAboveCoversWhatLiesUnderItsSurface) {
    const Color red{1, 0, 0, 1};
    MeshRenderer& pool = addBox("Pool", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    pool.mesh = makeWater({4, 2, 4}, {0.15f, 0.45f, 0.8f, 1});
    addBox("Sunk", {-0.8f, 0.2f, 0}, {0.6f, 0.6f, 0.6f}, red);
    addBox("Standing", {0.8f, 1.2f, 0}, {0.6f, 1.2f, 0.6f}, red);
    camera.transform().setPosition({0, 6, -10});
    camera.transform().setEulerAngles({31, 0, 0});
    draw();
    const Color sunk = pixelAt(camera, {-0.8f, 0.5f, 0}), standing = pixelAt(camera, {0.8f, 1.8f, 0});
    EXPECT_GT(sunk.b, sunk.r) << "under the surface";
    EXPECT_GT(standing.r, 0.5f);
    EXPECT_LT(standing.g + standing.b, 0.05f) << "out of the water";
}

// A sky camera looking level puts its horizon on the middle row: overhead it shows a deeper shade
// of its background colour, and towards the horizon the colour turns to the fog's.
TEST_F(OffscreenTest, SkyFadesFromTheBackgroundOverheadToTheFogAtTheHorizon) {
    const Color fog{0.9f, 0.5f, 0.2f, 1};
    render.fog() = {true, fog, 5, 220};
    camera.clearFlags = ClearFlags::Sky;
    draw();
    const Color overhead{0.2f * 0.82f, 0.4f * 0.82f, 0.6f * 0.82f, 1};
    EXPECT_LT(colourDistance(pixel(10, kHeight - 1), overhead), 0.03f);
    // Above the silhouettes, a third of the way up from the horizon.
    Color low = pixel(10, kHeight / 2 + kHeight / 6);
    EXPECT_LT(colourDistance(low, fog), colourDistance(pixel(10, kHeight - 1), fog) - 0.2f);
    EXPECT_GT(colourDistance(low, fog), 0.05f) << "still between the two";
    // Below the horizon the ranges stand in front of the fog, darker than it.
    Color range = pixel(10, kHeight / 2 - 20);
    EXPECT_LT(range.r + range.g + range.b, fog.r + fog.g + fog.b - 0.1f);
}

// The sun (by day), the larger setting sun (at dusk) and the moon (at night) stand in the gap the
// level bar leaves between its timer and its buttons, and below the top edge, whichever way the
// camera looks (looking down lifts the horizon to the top); the moon's shadowed side is the
// glow's colour, not a dark disc on it.
TEST_F(OffscreenTest, SunAndMoonStayInTheBarsGapWhereverTheCameraLooks) {
    struct Light {
        const char* what;
        Color background, core;
    };
    const Light lights[] = {{"sun", {0.2f, 0.4f, 0.6f, 1}, {1, 0.98f, 0.88f, 1}},
                            {"setting sun", {0.6f, 0.35f, 0.45f, 1}, {1, 0.78f, 0.5f, 1}},
                            {"moon", {0.05f, 0.06f, 0.15f, 1}, {0.94f, 0.94f, 0.86f, 1}}};
    // The level bar at 1280x720: the timer ends 110 right of the middle, the buttons start 416
    // from the right.
    const float timerEnd = kWidth * (0.5f + 110.0f / 1280), buttonsStart = kWidth * (1 - 416.0f / 1280);
    render.fog() = {true, {0.6f, 0.7f, 0.8f, 1}, 5, 220};
    camera.clearFlags = ClearFlags::Sky;
    camera.fieldOfView = 36;
    struct View {
        float pitch, height;
    };
    // The last looks down from high above, as a ride camera over a drop does.
    const View views[] = {{0, 0}, {6, 0}, {14, 30}};
    for (const Light& light : lights)
        for (View view : views)
            for (float yaw : {-30.0f, 0.0f, 30.0f}) {
                const float pitch = view.pitch;
                camera.backgroundColor = light.background;
                camera.transform().setPosition({0, view.height, -10});
                camera.transform().setEulerAngles({pitch, yaw, 0});
                draw();
                float sumX = 0, sumY = 0, count = 0;
                int left = kWidth, right = -1, top = -1;
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x)
                        if (colourDistance(pixel(x, y), light.core) < 0.02f) {
                            sumX += x, sumY += y, ++count;
                            left = std::min(left, x), right = std::max(right, x), top = std::max(top, y);
                        }
                const std::string at = std::string(light.what) + " pitch " + std::to_string(pitch) + " yaw " +
                                       std::to_string(yaw);
                ASSERT_GT(count, 0) << at << ": not shown";
                EXPECT_GT(sumX / count, 0.6f * kWidth) << at;
                EXPECT_LT(sumX / count, 0.66f * kWidth) << at;
                EXPECT_GT(static_cast<float>(left), timerEnd + 1) << at;
                EXPECT_LT(static_cast<float>(right), buttonsStart - 1) << at;
                EXPECT_LT(top, kHeight - 1 - kHeight / 20) << at << ": on the top edge";
                // Looking level, the moon stands well clear of the ranges (a camera looking down
                // may see it half behind them). The lit rim's left edge is the moon's: inside the
                // shadowed side, and just above the moon, in its glow.
                if (std::string(light.what) != "moon" || pitch != 0) continue;
                const int row = static_cast<int>(sumY / count);
                const float radius = 0.045f * kHeight;
                int rim = static_cast<int>(sumX / count);
                while (rim > 0 && colourDistance(pixel(rim - 1, row), light.core) < 0.2f) --rim;
                const float centre = static_cast<float>(rim) + radius;
                const Color shadow = pixel(static_cast<int>(centre + 0.6f * radius), row);
                const Color glow =
                    pixel(static_cast<int>(centre + 0.45f * radius), row + static_cast<int>(1.4f * radius));
                EXPECT_LT(colourDistance(shadow, glow), 0.04f) << at;
            }
}

// Where the first camera does not clear, the frame is black, whatever an earlier frame held there:
// beside a camera that draws on part of the screen, and under one that keeps what lies under it.
TEST_F(OffscreenTest, TheFrameIsBlackWhereNoCameraClearsIt) {
    struct Case {
        const char* what;
        ClearFlags clear;
        Vec2 size;
    };
    const Case cases[] = {{"left half", ClearFlags::SolidColor, {0.5f, 1}},
                          {"keeps what lies under it", ClearFlags::DepthOnly, {1, 1}}};
    for (const Case& c : cases) {
        camera.clearFlags = ClearFlags::SolidColor;
        camera.viewportSize = {1, 1};
        draw();
        camera.clearFlags = c.clear;
        camera.viewportSize = c.size;
        draw();
        EXPECT_EQ(pixel(kWidth - 1, kHeight / 2), (Color{0, 0, 0, 1})) << c.what;
    }
}

// A sky camera over the whole screen paints every pixel of the frame itself, so nothing of an
// earlier frame (here a magenta one) is left, nor black where its pieces meet, wherever it looks.
TEST_F(OffscreenTest, ASkyPaintsEveryPixelOfTheFrame) {
    const Color magenta{1, 0, 1, 1};
    render.fog() = {true, {0.6f, 0.7f, 0.8f, 1}, 5, 220};
    for (Color background : {Color{0.2f, 0.4f, 0.6f, 1}, Color{0.05f, 0.06f, 0.15f, 1}})
        for (float pitch : {-30.0f, -8.0f, 0.0f, 7.0f, 25.0f})
            for (float height : {-40.0f, 0.0f, 7.73f, 8.1f, 10.32f, 60.0f}) {
                camera.transform().setPosition({13.7f, height, -10});
                camera.transform().setEulerAngles({pitch, 0, 0});
                camera.clearFlags = ClearFlags::SolidColor;
                camera.backgroundColor = magenta;
                draw();
                camera.clearFlags = ClearFlags::Sky;
                camera.backgroundColor = background;
                draw();
                int left = 0;
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) {
                        const Color c = pixel(x, y);
                        left += c == magenta || c == Color{0, 0, 0, 1};
                    }
                EXPECT_EQ(left, 0) << "pitch " << pitch << " height " << height << " night "
                                   << (background.r < 0.1f);
            }
}

// The ranges behind the scene are far away: moving the camera sideways slides a plane 10 units in
// front of it by most of the screen, and the ranges by a few pixels only, but it slides them.
TEST_F(OffscreenTest, SkyRangesScrollFarSlowerThanTheScene) {
    camera.clearFlags = ClearFlags::Sky;
    camera.fieldOfView = 36;
    auto band = [&] {
        draw();
        std::vector<Color> rows;
        for (int y = kHeight / 2 - 30; y < kHeight / 2 + 30; ++y)
            for (int x = 0; x < kWidth; ++x) rows.push_back(pixel(x, y));
        return rows;
    };
    std::vector<Color> before = band();
    camera.transform().setPosition({10, 0, -10});
    std::vector<Color> after = band();
    // The shift that best lays the second picture on the first.
    int best = -1;
    float bestError = 1e30f;
    for (int shift = 0; shift <= 60; ++shift) {
        float error = 0;
        for (int row = 0; row < 60; ++row)
            for (int x = 60; x < kWidth; ++x)
                error += colourDistance(before[row * kWidth + x], after[row * kWidth + x - shift]);
        if (error < bestError) bestError = error, best = shift;
    }
    const float sceneShift = (kHeight / 2.0f) / std::tan(18 * 3.14159265f / 180);
    EXPECT_GE(best, 4);
    EXPECT_LT(best, sceneShift / 8);
}

}  // namespace
}  // namespace engine
