#include "engine/core/transform.h"

#include "engine/core/object.h"

namespace engine {

void Transform::moved(std::uint8_t what) {
    ++version_;
    // Any change moves the children's positions; marking this position too keeps "stale here means
    // stale below" true for every value.
    what |= kPosition;
    if ((stale_ & what) == what) return;
    stale_ |= what;
    for (std::size_t i = 0; i < owner_.childCount(); ++i) owner_.child(i).transform().moved(what);
}

void Transform::refreshPosition() const {
    const Object* parent = owner_.parent();
    if (parent) {
        const Transform& up = parent->transform();
        // Derived point by point up the chain, as ever; the parent's own position is brought up to
        // date first so a later change above still finds this one to mark.
        up.position();
        worldPosition_ = up.transformPoint(localPosition_);
    } else {
        worldPosition_ = localPosition_;
    }
    stale_ &= ~kPosition;
}

void Transform::refreshRotation() const {
    const Object* parent = owner_.parent();
    worldRotation_ = parent ? (parent->transform().rotation() * localRotation_).normalized() : localRotation_;
    stale_ &= ~kRotation;
}

void Transform::refreshScale() const {
    const Object* parent = owner_.parent();
    worldScale_ = parent ? Vec3::scale(parent->transform().lossyScale(), localScale_) : localScale_;
    stale_ &= ~kScale;
}

void Transform::setPosition(Vec3 world) {
    const Object* parent = owner_.parent();
    localPosition_ = parent ? parent->transform().inverseTransformPoint(world) : world;
    moved(kPosition);
}

void Transform::setRotation(Quat world) {
    const Object* parent = owner_.parent();
    localRotation_ =
        parent ? (parent->transform().rotation().inverse() * world).normalized() : world.normalized();
    moved(kRotation);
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
    // A division by an unscaled 1 gives back its number, bit for bit.
    auto safeDiv = [](float a, float s) { return s == 1 ? a : s != 0 ? a / s : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat turn = Quat::angleAxis(degrees, axis);
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

}  // namespace engine
