#pragma once
// Conversions between engine values and the library's, shared by the physics sources.

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Joint2D;

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

/// True for a rotation that turns the object round to face the other way along x (a half turn
/// about y, as a vehicle riding toward −x has). Such an object's plane is mirrored in the 2D
/// world: its local x points to −x and its own turn about z runs clockwise.
inline bool isMirrored(Quat q) {
    return q.rotate({0, 0, 1}).z < 0;
}

/// A point or direction in a mirrored object's local plane as its 2D body sees it.
inline Vec2 mirroredIf(bool mirrored, Vec2 v) {
    return mirrored ? Vec2{-v.x, v.y} : v;
}

/// The turn about z of a rotation, radians counter-clockwise in the 2D world. A pure z turn is
/// read exactly; otherwise through the Euler angles, whose z is applied first (and runs the other
/// way for a mirrored object).
inline float zAngle(Quat q) {
    if (q.x == 0 && q.y == 0) return 2 * std::atan2(q.z, q.w);
    const float z = q.eulerAngles().z * kDegToRad;
    return isMirrored(q) ? -z : z;
}

/// A transform's world pose as the library's frame.
inline b2Transform frameOf(const Transform& t) {
    Vec3 p = t.position();
    return b2Transform({p.x, p.y}, b2Rot(zAngle(t.rotation())));
}

/// Writes a body pose to a transform, keeping its z and its turns about x and y.
inline void writePose(Transform& t, const b2Transform& pose) {
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    Quat turned;
    if (q.x == 0 && q.y == 0) {
        // The half-angle turn from the body's own sine and cosine, taking the root that is far
        // from zero; w stays non-negative either way.
        float c = pose.q.c, s = pose.q.s;
        if (c >= 0) {
            float w = std::sqrt(0.5f * (1 + c));
            turned = {0, 0, 0.5f * s / w, w};
        } else {
            float z = std::copysign(std::sqrt(0.5f * (1 - c)), s);
            turned = {0, 0, z, 0.5f * s / z};
        }
    } else {
        Vec3 e = q.eulerAngles();
        const float z = pose.q.GetAngle() * kRadToDeg;
        turned = Quat::euler({e.x, e.y, isMirrored(q) ? -z : z});
    }
    t.setPositionAndRotation({pose.p.x, pose.p.y, p.z}, turned);
}

inline Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
inline Joint2D* jointOf(b2Joint* j) {
    return reinterpret_cast<Joint2D*>(j->GetUserData().pointer);
}

/// Where a collider's shape goes: from its object's local space (scaled) into the frame of the
/// body that holds it.
struct ShapeFrame {
    const Transform& object;
    b2Transform body;
    Vec3 scale;

    b2Vec2 toBody(Vec2 local) const {
        Vec3 w = object.transformPoint({local.x, local.y, 0});
        return b2MulT(body, b2Vec2(w.x, w.y));
    }
    float radiusScale() const { return std::max(std::fabs(scale.x), std::fabs(scale.y)); }
};

}  // namespace engine
