#include "engine/core/transform.h"

#include "engine/core/object.h"

namespace engine {

Vec3 Transform::position() const {
    const Object* parent = owner_.parent();
    return parent ? parent->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    const Object* parent = owner_.parent();
    localPosition_ = parent ? parent->transform().inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Object* parent = owner_.parent();
    return parent ? (parent->transform().rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quat world) {
    const Object* parent = owner_.parent();
    localRotation_ = parent ? (parent->transform().rotation().inverse() * world).normalized() : world.normalized();
}

Vec3 Transform::lossyScale() const {
    const Object* parent = owner_.parent();
    return parent ? Vec3::scale(parent->transform().lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * Vec3::scale(localScale_, local);
    const Object* parent = owner_.parent();
    return parent ? parent->transform().transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Object* parent = owner_.parent();
    Vec3 p = parent ? parent->transform().inverseTransformPoint(world) : world;
    Vec3 r = localRotation_.inverse() * (p - localPosition_);
    auto safeDiv = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat turn = Quat::angleAxis(degrees, axis);
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

}  // namespace engine
