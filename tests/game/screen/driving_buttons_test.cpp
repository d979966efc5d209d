// The real controls set on screens from 4:3 to 21:9: every driving button stays whole, large
// enough to hit and apart from the others, and a touch at its middle reaches it.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/input/input.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/render.h"
#include "game_world.h"

namespace {

// Each name is used twice, to find the child in the prefab and to compare with the object the ray
// hits, so the collider must sit on the named object itself.
const char* const kButtons[] = {"LeftLean", "RightLean", "BackwardInput", "ForwardInput"};

/// Pixels a button's drawn box covers through the controls camera.
engine::Rect screenRect(const engine::Camera& camera, engine::Object& button) {
    // A renderer that has no mesh yet gets one here, because its vertices are read just below.
    auto* renderer = button.getComponent<engine::MeshRenderer>();
    if (!renderer->mesh) renderer->buildShape();
    // The box starts inside out, so the first vertex sets all four sides. lowest() is needed for
    // the upper ends, as min() of a float is the smallest positive value.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    for (const engine::Vec3& v : renderer->mesh->vertices) {
        const engine::Vec3 p = camera.worldToScreenPoint(button.transform().transformPoint(v));
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The comparisons are strict, so boxes that only share an edge do not overlap: with a from 0 to 10
// and b starting at 10, 10 < 10 is false.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(DrivingButtons, WholeLargeAndApartOnEveryScreenShape) {
    const std::pair<int, int> sizes[] = {{800, 600},  {1024, 768},  {1280, 720},
                                         {1280, 540}, {1920, 1080}, {2400, 1080}};
    for (auto [width, height] : sizes) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        fixtures::GameWorld world;
        engine::Engine& e = world.engine();
        e.find<engine::Render>()->setScreenSize(width, height);
        e.find<engine::Input>()->setScreenSize(width, height);
        e.newScene("controls");
        engine::Object* set = e.instantiatePrefab("UICamera(Controls)");
        ASSERT_TRUE(set) << size;
        world.frame();
        const engine::Camera& camera = *set->getComponent<engine::Camera>();
        // As first seen, resting after a press, and pressed.
        for (float scale : {1.0f, 1.3f, 1.5f}) {
            std::vector<engine::Rect> rects;
            for (const char* name : kButtons) {
                engine::Object& button = *set->findChild(name);
                button.transform().setLocalScale({scale, scale, scale});
                const engine::Rect r = screenRect(camera, button);
                rects.push_back(r);
                const std::string what = size + " " + name + " at scale " + std::to_string(scale);
                EXPECT_GE(r.x, 0) << what;
                EXPECT_GE(r.y, 0) << what;
                EXPECT_LE(r.x + r.width, width) << what;
                EXPECT_LE(r.y + r.height, height) << what;
                // The least height follows the screen: 57.6 pixels at 720, 86.4 at 1080.
                EXPECT_GE(r.height, 0.08f * height) << what;
                // The ray takes the camera's culling mask, so only layers this camera draws can
                // answer the touch.
                const auto hit = e.find<engine::Physics3D>()->raycast(
                    camera.screenPointToRay(r.center()), engine::Physics3D::kUnlimited, camera.cullingMask);
                // The hit is dereferenced on the next line, so a miss has to end the test here.
                ASSERT_TRUE(hit) << what << ": a touch at its middle hits nothing";
                EXPECT_EQ(hit->collider->object().name(), name) << what;
                // Back to the resting scale before the next button is measured. After this loop
                // all four rest at 1.3, which the pair check below relies on.
                button.transform().setLocalScale({1.3f, 1.3f, 1.3f});
            }
            // One button pressed beside resting ones is the largest pair the player sees.
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = 0; j < rects.size(); ++j) {
                    // Both (i, j) and (j, i) are checked, as they differ: the first button has the
                    // scale under test, the second is at rest.
                    if (i == j) continue;
                    engine::Object& other = *set->findChild(kButtons[j]);
                    const engine::Rect resting = screenRect(camera, other);
                    EXPECT_FALSE(overlap(rects[i], resting)) << size << ": " << kButtons[i] << " at scale "
                                                             << scale << " overlaps " << kButtons[j];
                }
        }
    }
}

}  // namespace
