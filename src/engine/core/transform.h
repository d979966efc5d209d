#pragma once

#include "engine/core/math.h"

namespace engine {

class Object;

/// Position, rotation and scale of an object, local to its parent; world values are derived
/// through the parent chain on demand.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    /// Degrees, each in [0, 360).
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::euler(degrees); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    /// World rotation as Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    /// The product of the scales up the parent chain (ignores rotation shear).
    Vec3 lossyScale() const;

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
    void lookAt(Vec3 target, Vec3 up = {0, 1, 0}) { setRotation(Quat::lookRotation(target - position(), up)); }

private:
    Object& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
