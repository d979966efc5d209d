/*
 * Builds the bike and rider meshes from slabs, rods, boxes, rings and ellipsoids with hand-placed
 * coordinates. Each function makes one named mesh, and installBikeMeshes runs them all and adds
 * the results to the asset library. Within a builder, the colour and texture area are running
 * state: a call applies to the pieces after it until the next such call, so moving a piece can
 * change its look. Neighbouring pieces meet by repeating the same numbers, so moving one end
 * usually means moving its partner too.
 */
#include "bike/bike_meshes.h"

#include <cmath>
#include <vector>

#include "bike/outfit_layout.h"
#include "engine/render/mesh_builder.h"

namespace game {

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

const Color kPaint{1, 1, 1, 1};
const Color kFrameMetal{0.24f, 0.25f, 0.28f, 1};
const Color kEngineDark{0.3f, 0.31f, 0.33f, 1};
const Color kAlloy{0.72f, 0.73f, 0.76f, 1};
const Color kChrome{0.88f, 0.89f, 0.92f, 1};
const Color kRubber{0.1f, 0.1f, 0.11f, 1};
const Color kShockSpring{0.95f, 0.72f, 0.12f, 1};
const Color kHeaderPipe{0.66f, 0.48f, 0.34f, 1};
const Color kPlate{0.95f, 0.95f, 0.93f, 1};
const Color kVisor{0.16f, 0.22f, 0.3f, 1};
const Color kGlove{0.2f, 0.2f, 0.22f, 1};
const Color kBoot{0.9f, 0.9f, 0.92f, 1};
const Color kBootTrim{0.18f, 0.18f, 0.2f, 1};

engine::Rect rect(outfit::Area a) {
    return {a.x, a.y, a.width, a.height};
}

/// Both sides of the bike at ±z.
template <class Draw>
void bothSides(float z, Draw draw) {
    // The callback receives the signed offset, so a piece can work out which side it is on.
    draw(-z);
    draw(z);
}

// --- The bike --------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> bodywork() {
    MeshBuilder b("bike_bodywork");
    b.color(kPaint);
    b.slab({{0.04f, 0.97f}, {0.12f, 1.05f}, {0.32f, 1.07f}, {0.47f, 1.02f}, {0.45f, 0.87f}, {0.1f, 0.86f}},
           -0.13f,
           0.13f);  // tank
    bothSides(0.14f, [&](float z) {
        // The sign makes offsets count outwards from the centre on both sides. At z = 0.14 the
        // shroud spans 0.128 to 0.152, and at z = -0.14 it spans -0.128 to -0.152; its inner face
        // sits just inside the tank's side at 0.13, leaving no gap.
        const float s = z < 0 ? -1.0f : 1.0f;
        b.slab(
            {{0.18f, 1.01f}, {0.44f, 1.01f}, {0.52f, 0.86f}, {0.44f, 0.64f}, {0.24f, 0.7f}, {0.14f, 0.86f}},
            z - 0.012f * s, z + 0.012f * s);  // radiator shroud
        // Lies 0.118 to 0.128 from the centre, just outside the seat's half width of 0.115.
        b.slab({{-0.64f, 0.93f}, {-0.12f, 0.89f}, {-0.08f, 0.74f}, {-0.36f, 0.72f}, {-0.6f, 0.84f}},
               z - 0.022f * s, z - 0.012f * s);  // side panel
    });
    b.slab({{-0.58f, 1.0f}, {-0.97f, 1.06f}, {-1.0f, 1.0f}, {-0.62f, 0.92f}}, -0.09f, 0.09f);  // rear fender
    return b.done();
}

std::shared_ptr<engine::Mesh> seat() {
    MeshBuilder b("bike_seat");
    b.color(kPaint);
    // The top edge runs from back to front and the underside returns. The nose at x = 0.1 reaches
    // past the tank's rear point at 0.04, and the seat is narrower than the tank, so the joint is
    // hidden inside it.
    b.slab({{-0.8f, 0.99f},
            {-0.72f, 1.0f},
            {-0.42f, 0.955f},
            {-0.2f, 0.945f},
            {0.0f, 0.965f},
            {0.1f, 1.02f},
            {0.08f, 0.9f},
            {-0.2f, 0.87f},
            {-0.5f, 0.88f},
            {-0.8f, 0.95f}},
           -0.115f, 0.115f);
    return b.done();
}

std::shared_ptr<engine::Mesh> frame() {
    MeshBuilder b("bike_frame");
    b.color(kFrameMetal);
    bothSides(0.07f, [&](float z) {
        // The spar, the upright and the upper subframe rod share the point (-0.1, 0.86); moving it
        // in one of them opens the joint.
        b.rod({0.48f, 0.97f, z}, {-0.1f, 0.86f, z}, 0.03f, 0.03f, 6);  // main spar
        b.rod({-0.1f, 0.86f, z}, {-0.1f, 0.47f, z}, 0.032f, 0.032f, 6);
        b.rod({-0.1f, 0.86f, z}, {-0.62f, 0.93f, z}, 0.018f, 0.018f, 6);  // subframe
        b.rod({-0.1f, 0.6f, z}, {-0.62f, 0.92f, z}, 0.015f, 0.015f, 6);
    });
    b.rod({0.5f, 0.9f, 0}, {0.36f, 0.36f, 0}, 0.03f, 0.03f, 6);  // down tube
    b.rod({0.36f, 0.36f, 0}, {-0.08f, 0.33f, 0}, 0.028f, 0.028f, 6);
    b.color(kEngineDark);
    b.slab({{-0.13f, 0.36f}, {0.3f, 0.36f}, {0.36f, 0.5f}, {0.22f, 0.62f}, {-0.08f, 0.63f}, {-0.16f, 0.5f}},
           -0.11f,
           0.11f);  // crankcase
    b.color(kAlloy);
    for (int fin = 0; fin < 5; ++fin) {
        // Runs from 0 to 1 in quarters, so the middle fin sits at (0.245, 0.7). The stack climbs
        // forwards, roughly in line with the tilt of the fins, and the box after the loop
        // continues the same line.
        const float t = static_cast<float>(fin) / 4;
        b.box({0.2f + 0.09f * t, 0.62f + 0.16f * t, 0}, {0.2f, 0.025f, 0.19f},
              Quat::euler(0, 0, -25));  // cylinder
    }
    b.box({0.31f, 0.81f, 0}, {0.17f, 0.07f, 0.15f}, Quat::euler(0, 0, -25));
    // Sits on the -z side alone and stands 0.015 proud of the crankcase face at -0.11.
    b.ring({0.06f, 0.48f}, 0, 0.09f, -0.125f, -0.1f, 12);  // clutch cover
    b.color(kShockSpring);
    b.rod({-0.12f, 0.84f, 0}, {-0.34f, 0.56f, 0}, 0.035f, 0.035f, 6);  // rear shock
    b.color(kRubber);
    bothSides(0.19f, [&](float z) { b.box({-0.02f, 0.41f, z}, {0.1f, 0.03f, 0.09f}); });  // foot pegs
    // Passes through the lower ends of both uprights, which stop at this same point.
    b.ring({-0.1f, 0.47f}, 0, 0.03f, -0.13f, 0.13f, 8);                                   // pivot bolt
    return b.done();
}

std::shared_ptr<engine::Mesh> exhaust() {
    MeshBuilder b("bike_exhaust");
    b.color(kHeaderPipe);
    const std::vector<Vec3> header{{0.33f, 0.76f, -0.06f}, {0.43f, 0.62f, -0.12f}, {0.36f, 0.47f, -0.13f},
                                   {0.1f, 0.66f, -0.14f},  {-0.1f, 0.7f, -0.145f}, {-0.3f, 0.75f, -0.145f}};
    // Six points make five rods, each starting where the one before ended. The path swings out
    // from z = -0.06 to -0.145 so that it passes outside the crankcase, whose side is at -0.11.
    for (std::size_t i = 0; i + 1 < header.size(); ++i) b.rod(header[i], header[i + 1], 0.024f, 0.024f, 6);
    b.color(kChrome);
    // Starts 0.01 above the header's last point, but its radius of 0.04 still covers the end of
    // the 0.024 pipe.
    b.rod({-0.3f, 0.76f, -0.145f}, {-0.78f, 0.88f, -0.145f}, 0.04f, 0.047f, 8);  // silencer
    b.color(kRubber);
    b.rod({-0.78f, 0.88f, -0.145f}, {-0.83f, 0.892f, -0.145f}, 0.034f, 0.026f, 8);
    return b.done();
}

std::shared_ptr<engine::Mesh> handlebar() {
    MeshBuilder b("bike_handlebar");
    b.color(kChrome);
    b.rod({0, 0, -0.17f}, {0, 0, 0.17f}, 0.014f, 0.014f, 6);
    b.color(kRubber);
    // Each grip reaches from 0.17 to 0.28 off the centre, beginning exactly where the chrome bar
    // ends.
    bothSides(0.225f, [&](float z) { b.rod({0, 0, z - 0.055f}, {0, 0, z + 0.055f}, 0.024f, 0.024f, 6); });
    b.box({0.01f, 0.03f, 0}, {0.045f, 0.04f, 0.15f});                         // bar pad
    b.rod({0.0f, 0.0f, -0.19f}, {0.11f, -0.025f, -0.2f}, 0.007f, 0.007f, 4);  // clutch lever
    return b.done();
}

std::shared_ptr<engine::Mesh> riser() {
    MeshBuilder b("bike_riser");
    b.color(kFrameMetal);
    // With a length of exactly 1, an x scale on the mesh equals the distance it has to bridge, and
    // scaling x alone leaves the thickness unchanged.
    bothSides(0.045f, [&](float z) { b.rod({0, 0, z}, {1, 0, z}, 0.018f, 0.018f, 6); });
    return b.done();
}

std::shared_ptr<engine::Mesh> forkUpper() {
    MeshBuilder b("bike_fork_upper");
    b.color(kChrome);
    bothSides(0.085f, [&](float z) { b.rod({0, -0.42f, z}, {0, 0.0f, z}, 0.024f, 0.024f, 6); });
    b.color(kFrameMetal);
    b.rod({0, -0.14f, 0}, {0, 0.05f, 0}, 0.036f, 0.036f, 8);  // head tube
    // The direction is a unit vector 15 degrees above straight back, so 0.2 is the true length and
    // the far end lies near (-0.193, -0.018).
    b.rod({0, -0.07f, 0}, Vec3{0, -0.07f, 0} + Vec3{-0.966f, 0.259f, 0} * 0.2f, 0.03f, 0.025f, 6);  // gusset
    b.color(kAlloy);
    b.box({0, 0.025f, 0}, {0.1f, 0.04f, 0.25f});   // top clamp
    b.box({0, -0.11f, 0}, {0.12f, 0.05f, 0.25f});  // bottom clamp
    b.color(kPlate);
    b.slab({{0.05f, 0.07f}, {0.13f, 0.05f}, {0.17f, -0.16f}, {0.07f, -0.2f}}, -0.09f, 0.09f);  // number plate
    return b.done();
}

std::shared_ptr<engine::Mesh> forkLower() {
    MeshBuilder b("bike_fork_lower");
    b.color(kRubber);
    bothSides(0.1f, [&](float z) {
        b.rod({0, -0.03f, z}, {0, 0.42f, z}, 0.034f, 0.034f, 6);
        b.box({0.01f, -0.01f, z}, {0.08f, 0.09f, 0.05f});
    });
    b.color(kAlloy);
    // There is one calliper, on the -z side, set between that slider and the centre plane.
    b.box({-0.1f, 0.07f, -0.075f}, {0.07f, 0.09f, 0.03f});  // brake calliper
    return b.done();
}

std::shared_ptr<engine::Mesh> frontFender() {
    MeshBuilder b("bike_front_fender");
    b.color(kPaint);
    // The upper edge runs from rear to front and the lower edge comes back 0.035 to 0.04 beneath
    // it, which makes a thin curved blade.
    b.slab({{-0.26f, -0.21f},
            {-0.05f, -0.155f},
            {0.15f, -0.155f},
            {0.4f, -0.22f},
            {0.38f, -0.255f},
            {0.15f, -0.195f},
            {-0.05f, -0.195f},
            {-0.25f, -0.245f}},
           -0.075f, 0.075f);
    return b.done();
}

std::shared_ptr<engine::Mesh> swingarm() {
    MeshBuilder b("bike_swingarm");
    b.color(kAlloy);
    bothSides(0.1f, [&](float z) {
        // Starts slightly behind the pivot at x = 0 and ends at exactly 1, where the axle is, so
        // an x scale sets the arm's length.
        b.slab({{-0.04f, 0.045f}, {1.0f, 0.028f}, {1.0f, -0.028f}, {-0.04f, -0.05f}}, z - 0.02f, z + 0.02f);
    });
    b.color(kRubber);
    // The chain runs at z = -0.135, clear of the arm's outer face at -0.12 and within the guard's
    // span of -0.15 to -0.12.
    b.box({0.5f, 0.062f, -0.135f}, {0.95f, 0.012f, 0.012f});                               // chain, top run
    b.box({0.5f, -0.062f, -0.135f}, {0.95f, 0.012f, 0.012f});                              // bottom run
    b.slab({{0.1f, 0.06f}, {0.6f, 0.05f}, {0.6f, 0.08f}, {0.1f, 0.09f}}, -0.15f, -0.12f);  // chain guard
    return b.done();
}

// --- The rider -------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> helmet() {
    MeshBuilder b("rider_helmet");
    b.textureArea(rect(outfit::kHelmetShell));
    b.ellipsoid({-0.01f, 0.02f, 0}, {0.16f, 0.15f, 0.14f}, 7, 12);
    b.slab({{0.06f, -0.02f}, {0.17f, -0.03f}, {0.2f, -0.09f}, {0.16f, -0.15f}, {0.04f, -0.13f}}, -0.105f,
           0.105f);                                                                            // chin guard
    b.slab({{0.05f, 0.11f}, {0.27f, 0.1f}, {0.25f, 0.07f}, {0.06f, 0.06f}}, -0.115f, 0.115f);  // peak
    // The switch to the plain area must come before the goggles and neck; otherwise the shell's
    // picture would show through their own colours.
    b.textureArea(rect(outfit::kPlain));
    b.color(kVisor);
    b.box({0.13f, 0.02f, 0}, {0.07f, 0.07f, 0.22f}, Quat::euler(0, 0, -8));  // goggles
    b.color(kGlove);
    b.rod({-0.04f, -0.1f, 0}, {-0.07f, -0.22f, 0}, 0.055f, 0.06f, 8);  // neck
    return b.done();
}

std::shared_ptr<engine::Mesh> torso() {
    MeshBuilder b("rider_torso");
    b.textureArea(rect(outfit::kJacketBody));
    b.slab({{-0.13f, -0.25f},
            {0.12f, -0.25f},
            {0.16f, 0.04f},
            {0.13f, 0.19f},
            {0.07f, 0.26f},
            {-0.02f, 0.28f},
            {-0.11f, 0.25f},
            {-0.16f, 0.12f}},
           -0.15f, 0.15f);
    return b.done();
}

std::shared_ptr<engine::Mesh> hips() {
    MeshBuilder b("rider_hips");
    b.textureArea(rect(outfit::kPantSeat));
    b.slab(
        {{-0.17f, -0.1f}, {0.13f, -0.12f}, {0.16f, 0.0f}, {0.13f, 0.13f}, {-0.13f, 0.14f}, {-0.19f, 0.03f}},
        -0.16f, 0.16f);
    return b.done();
}

std::shared_ptr<engine::Mesh> arm() {
    MeshBuilder b("rider_arm");
    // The elbow hangs 0.085 below the line from shoulder to wrist, which bends the arm by about 33
    // degrees. The mesh is rigid, so this bend is fixed whatever the pose.
    const Vec3 shoulder{-0.31f, 0, 0}, elbow{-0.02f, -0.085f, 0}, wrist{0.27f, 0, 0};
    b.textureArea(rect(outfit::kJacketSleeve));
    // A ball slightly wider than the sleeve's 0.058 rounds off its open end. The two sleeve rods
    // share a radius of 0.05 at the elbow, so there is no step there.
    b.ellipsoid(shoulder, {0.065f, 0.065f, 0.065f}, 4, 8);
    b.rod(shoulder, elbow, 0.058f, 0.05f, 7);
    b.rod(elbow, wrist, 0.05f, 0.04f, 7);
    b.textureArea(rect(outfit::kPlain));
    b.color(kGlove);
    b.ellipsoid({0.31f, 0, 0}, {0.05f, 0.042f, 0.045f}, 4, 7);
    return b.done();
}

std::shared_ptr<engine::Mesh> thigh() {
    MeshBuilder b("rider_thigh");
    b.textureArea(rect(outfit::kPantLeg));
    b.rod({-0.22f, 0.0f, 0}, {0.2f, 0.0f, 0}, 0.085f, 0.066f, 8);
    b.textureArea(rect(outfit::kPlain));
    b.color(kBootTrim);
    // Centred on the knee end of the trouser leg, where it caps the rod.
    b.ellipsoid({0.2f, 0.015f, 0}, {0.06f, 0.065f, 0.072f}, 4, 8);  // knee guard
    return b.done();
}

std::shared_ptr<engine::Mesh> shin() {
    MeshBuilder b("rider_shin");
    b.textureArea(rect(outfit::kPantLeg));
    b.rod({0, 0.225f, 0}, {0, 0.06f, 0}, 0.06f, 0.058f, 8);
    b.textureArea(rect(outfit::kPlain));
    b.color(kBoot);
    // The boot starts at y = 0.1 while the trouser leg goes down to 0.06, and it is the wider of
    // the two, so the leg appears tucked in with no gap.
    b.rod({0, 0.1f, 0}, {0, -0.19f, 0}, 0.07f, 0.066f, 8);
    // The shin leans back on the pegs; the foot is turned to lie along them.
    const Quat level = Quat::euler(0, 0, 26.6f);
    // The forward shift is turned together with the foot, which puts the centre near (0.054,
    // -0.173). The sole uses the same rotation with a further 0.04 along the foot's own down
    // direction, so changing the angle moves both together.
    b.box(Vec3{0.0f, -0.2f, 0} + level * Vec3{0.06f, 0, 0}, {0.24f, 0.07f, 0.11f}, level);
    b.color(kBootTrim);
    for (float y : {0.05f, -0.05f, -0.14f}) b.box({0, y, 0}, {0.15f, 0.018f, 0.15f});              // buckles
    b.box(Vec3{0.0f, -0.2f, 0} + level * Vec3{0.06f, -0.04f, 0}, {0.25f, 0.025f, 0.115f}, level);  // sole
    return b.done();
}

}  // namespace

void installBikeMeshes(engine::AssetLibrary& assets) {
    // The list holds plain function pointers, so a new builder needs the same signature and must
    // be added here to reach the library. The name comes from the builder itself.
    for (auto make : {bodywork, seat, frame, exhaust, handlebar, riser, forkUpper, forkLower, frontFender,
                      swingarm, helmet, torso, hips, arm, thigh, shin})
        assets.add(make());
}

}  // namespace game
