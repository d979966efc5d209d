// The in-game scene's follow camera as a player sees it: a real level ridden with the gas held.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "bike/rbike.h"
#include "engine/render/render.h"
#include "game_world.h"
#include "level/level_handler.h"

namespace {

/// The screen rows (pixels) that the visible bike and rider cover through `camera`.
struct Span {
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    float height() const { return high - low; }
};

Span screenSpan(const engine::Camera& camera, const engine::Object& vehicle) {
    Span span;
    for (engine::MeshRenderer* renderer : vehicle.getComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        if (!renderer->mesh) renderer->buildShape();
        if (!renderer->mesh) continue;
        for (const engine::Vec3& v : renderer->mesh->vertices) {
            const float y = camera.worldToScreenPoint(renderer->transform().transformPoint(v)).y;
            span.low = std::min(span.low, y);
            span.high = std::max(span.high, y);
        }
    }
    return span;
}

TEST(RideFraming, BikeAndRiderStandASixthOfTheScreenTallFacingTheWayTheRideGoes) {
    struct Case {
        int level;
        double seconds;   ///< past the start sequence, on a flat of the level
        bool towardLeft;  ///< the ride goes left on screen (a reversed level)
    };
    for (const Case c : {Case{1, 12, false}, Case{2, 10.5, true}}) {
        const std::string what = "level " + std::to_string(c.level);
        fixtures::GameWorld world;
        engine::Engine& e = world.engine();
        ASSERT_TRUE(world.rideLevel(c.level, "0 gas\n")) << e.failure();
        world.run(c.seconds);
        ASSERT_TRUE(RBike::obj) << what;
        ASSERT_FALSE(LevelHandler::IsFail) << what;
        engine::Object* cameraObject = e.findOrNull("LevelCamera");
        ASSERT_TRUE(cameraObject) << what;
        const engine::Camera& camera = *cameraObject->getComponent<engine::Camera>();
        const RBike& bike = *RBike::obj;
        const Span span = screenSpan(camera, *bike.object().parent());
        const int screen = e.find<engine::Render>()->screenHeight();
        EXPECT_GE(span.height(), screen / 6.0f)
            << what << ": height " << span.height() << "; the bike covers rows " << span.low << " to "
            << span.high;
        EXPECT_GE(span.low, 0) << what;
        EXPECT_LE(span.high, screen) << what;
        // Watched from the scenery's side of the track, its front wheel ahead on screen.
        EXPECT_LT(cameraObject->transform().position().z, bike.transform().position().z) << what;
        const float front = camera.worldToScreenPoint(bike.frontwheel->transform().position()).x;
        const float back = camera.worldToScreenPoint(bike.backwheel->transform().position()).x;
        EXPECT_EQ(front < back, c.towardLeft) << what;
    }
}

}  // namespace
