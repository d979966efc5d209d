// The in-game scene's follow camera as a player sees it: a real level ridden with the gas held.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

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

TEST(RideFraming, BikeAndRiderStandASixthOfTheScreenTallOnFlatGround) {
    fixtures::GameWorld world;
    engine::Engine& e = world.engine();
    ASSERT_TRUE(world.rideLevel(1, "0 gas\n")) << e.failure();
    // Past the start sequence, on the level's first long flat.
    world.run(12);
    ASSERT_TRUE(RBike::obj);
    ASSERT_FALSE(LevelHandler::IsFail);
    engine::Object* camera = e.findOrNull("LevelCamera");
    ASSERT_TRUE(camera);
    const Span span = screenSpan(*camera->getComponent<engine::Camera>(), *RBike::obj->object().parent());
    const int screen = e.find<engine::Render>()->screenHeight();
    EXPECT_GE(span.height(), screen / 6.0f) << "height " << span.height() << "; " << "the bike covers rows " << span.low << " to " << span.high;
    EXPECT_GE(span.low, 0);
    EXPECT_LE(span.high, screen);
}

}  // namespace
