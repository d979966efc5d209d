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

Vec3 Transform::localPositionFor(Vec3 world) const {
    const Object* parent = owner_.parent();
    return parent ? parent->transform().inverseTransformPoint(world) : world;
}

Quat Transform::localRotationFor(Quat world) const {
    const Object* parent = owner_.parent();
    return parent ? (parent->transform().rotation().inverse() * world).normalized() : world.normalized();
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = localPositionFor(world);
    moved(kPosition);
}

void Transform::setRotation(Quat world) {
    localRotation_ = localRotationFor(world);
    moved(kRotation);
}

void Transform::setPositionAndRotation(Vec3 world, Quat worldRotation) {
    localPosition_ = localPositionFor(world);
    localRotation_ = localRotationFor(worldRotation);
    moved(kPosition | kRotation);
}

const Transform* Transform::above() const {
    const Object* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

Vec3 Transform::outOf(Vec3 local) const {
    return localPosition_ + localRotation_ * Vec3::scale(localScale_, local);
}

Vec3 Transform::into(Vec3 outside) const {
    Vec3 r = localRotation_.inverse() * (outside - localPosition_);
    // A division by an unscaled 1 gives back its number, bit for bit.
    auto safeDiv = [](float a, float s) { return s == 1 ? a : s != 0 ? a / s : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

// Both walks take the links one at a time in the same order as ever (replays hang on these exact
// operations), in a loop rather than a call per link: every body's pose goes through them each step.
Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->above()) p = t->outOf(p);
    return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    constexpr std::size_t kLinks = 16;
    const Transform* chain[kLinks];
    std::size_t n = 0;
    const Transform* t = this;
    for (; t && n < kLinks; t = t->above()) chain[n++] = t;
    // A chain deeper than the list: the links above it first.
    Vec3 p = t ? t->inverseTransformPoint(world) : world;
    while (n > 0) p = chain[--n]->into(p);
    return p;
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat turn = Quat::angleAxis(degrees, axis);
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

}  // namespace engine
