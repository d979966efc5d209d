#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Object;

/// Position, rotation and scale of an object, local to its parent. World values are derived
/// through the parent chain and kept until a local value up the chain changes, so reading them
/// again is free and gives the very same bits as deriving them afresh.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved(kPosition);
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        moved(kRotation);
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        moved(kScale);
    }
    /// Degrees, each in [0, 360).
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = Quat::euler(degrees);
        moved(kRotation);
    }

    Vec3 position() const {
        if (stale_ & kPosition) refreshPosition();
        return worldPosition_;
    }
    void setPosition(Vec3 world);
    Quat rotation() const {
        if (stale_ & kRotation) refreshRotation();
        return worldRotation_;
    }
    void setRotation(Quat world);
    /// Both at once: the same values as setPosition then setRotation, with one walk down the
    /// children instead of two.
    void setPositionAndRotation(Vec3 world, Quat worldRotation);
    /// World rotation as Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    /// The product of the scales up the parent chain (ignores rotation shear).
    Vec3 lossyScale() const {
        if (stale_ & kScale) refreshScale();
        return worldScale_;
    }
    /// Differs from the value seen earlier whenever the world pose may have changed since, so a
    /// follower can skip an unmoved object. Read position() before it: every change up the chain
    /// reaches this object only while its position is up to date.
    std::uint32_t version() const { return version_; }
    /// The object was hung under another parent: every world value below it is derived anew.
    void parentChanged() { moved(kAll); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    /// Moves by `delta` in world space.
    void translate(Vec3 delta) { setPosition(position() + delta); }
    /// Turns by Euler angles (degrees) about the object's own axes.
    void rotate(Vec3 degrees) { setLocalRotation(localRotation_ * Quat::euler(degrees)); }
    /// Turns about a world axis through a world point.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    /// Points the forward axis at `target`.
    void lookAt(Vec3 target, Vec3 up = {0, 1, 0}) {
        setRotation(Quat::lookRotation(target - position(), up));
    }

private:
    static constexpr std::uint8_t kPosition = 1, kRotation = 2, kScale = 4, kAll = 7;

    /// Marks the given world values (and the position) stale here and below. A stale value is stale
    /// below it too (a value is only derived after the parent's), so the walk stops where nothing is
    /// left to mark.
    void moved(std::uint8_t what);
    void refreshPosition() const;
    void refreshRotation() const;
    void refreshScale() const;
    /// The local values that put this object at a world position or rotation.
    Vec3 localPositionFor(Vec3 world) const;
    Quat localRotationFor(Quat world) const;
    /// The parent's transform, or null at the root.
    const Transform* above() const;
    /// A point from this link's local space into its parent's, and back.
    Vec3 outOf(Vec3 local) const;
    Vec3 into(Vec3 outside) const;

    Object& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable std::uint8_t stale_ = kAll;
    std::uint32_t version_ = 0;
};

}  // namespace engine
