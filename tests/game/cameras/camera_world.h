#pragma once
// A headless game engine for the camera tests, with the class-wide camera state reset, and small
// helpers to build objects whose fields are set before they wake.

#include <gtest/gtest.h>

#include <SDL_events.h>

#include <string>

#include "bike/rbike.h"
#include "cameras/camera_follow.h"
#include "cameras/introcam.h"
#include "cameras/move_camera.h"
#include "cameras/smooth_follow_cs.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "game_world.h"
#include "level/level_handler.h"

namespace camtest {

inline constexpr const char* kLevelScene = "ingame_kovel_@6";

class CameraWorld : public ::testing::Test {
protected:
    CameraWorld() { resetShared(); }
    ~CameraWorld() override { resetShared(); }

    engine::Engine& engine() { return world.engine(); }
    engine::Scene& scene(const std::string& name = kLevelScene) { return engine().newScene(name); }

    /// An inactive object: add components and set their fields, then activate it.
    engine::Object& asleep(const std::string& name, engine::Vec3 position = {},
                           engine::Object* parent = nullptr) {
        engine::Object& o = engine().activeScene().createObject(name, parent);
        o.setActive(false);
        o.transform().setPosition(position);
        return o;
    }
    engine::Object& awake(const std::string& name, engine::Vec3 position = {},
                          engine::Object* parent = nullptr) {
        engine::Object& o = engine().activeScene().createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }

    void frame() { world.frame(); }
    void run(double seconds) { world.run(seconds); }
    /// Runs frames until `seconds` of game time have passed since the engine started.
    void runUntil(double gameSeconds) {
        while (engine().time().preciseTime() + 1e-9 < gameSeconds) frame();
    }

    /// A left click at pixel (x, y), bottom-left origin, pressed before the next frame and released after it.
    void click(engine::Vec2 at) {
        auto* input = engine().find<engine::Input>();
        auto* render = engine().find<engine::Render>();
        ASSERT_TRUE(input && render);
        const int height = render->screenHeight();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = height - static_cast<int>(at.y);
        input->handleEvent(e);
        frame();
        e.type = e.button.type = SDL_MOUSEBUTTONUP;
        input->handleEvent(e);
    }

    fixtures::GameWorld world;

private:
    static void resetShared() {
        SmoothFollowCs::mee = nullptr;
        SmoothFollowCs::angle = 20;
        MoveCamera::mee = nullptr;
        MoveCamera::Gamestarted = false;
        MoveCamera::StartPrev = false;
        Introcam::isskiped = false;
        CameraFollow::mee = nullptr;
        RBike::obj = nullptr;
        LevelHandler::mee = nullptr;
    }
};

}  // namespace camtest
