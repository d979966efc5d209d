#include "screen/ui_resolution_set.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

float roundRatio(float ratio) {
    // nearbyint follows the default rounding mode, which rounds halves to even.
    return static_cast<float>(std::nearbyint(static_cast<double>(ratio) * 1000.0) / 1000.0);
}

float correctedValue(float p, float multiplier, float k) {
    // Kept in two steps rather than p × (multiplier − k), so the rounding is always the same.
    const float t = multiplier * p;
    return t + (-1.0f / multiplier) * (k * t);
}

}  // namespace game

namespace {

// Equal up to a relative error of about one part in a million (with a floor near zero).
bool nearlyEqual(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

float& component(engine::Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The axes a direction names, as bits (bit 0 x, bit 1 y, bit 2 z); 0 for a value outside the set.
int axesOf(Direction direction) {
    switch (direction) {
        case Direction::X:
            return 0b001;
        case Direction::Y:
            return 0b010;
        case Direction::Z:
            return 0b100;
        case Direction::XY:
            return 0b011;
        case Direction::YZ:
            return 0b110;
        case Direction::XZ:
            return 0b101;
        case Direction::XYZ:
            return 0b111;
    }
    return 0;
}

// Runs the single-axis correction once per named axis, in x, y, z order, reading the value afresh
// each time (a world position or an Euler angle may read back slightly differently once written).
template <class Read, class Write>
void correctAxes(Direction direction, float k, Read read, Write write) {
    const int axes = axesOf(direction);
    if (axes == 0) {
        write(read());
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (!((axes >> axis) & 1)) continue;
        engine::Vec3 value = read();
        float& p = component(value, axis);
        p = game::correctedValue(p, UIResolutionSet::Multiplier, k);
        write(value);
    }
}

// The entry's object, or null with a logged line: an entry must name an object to be corrected.
engine::Object* targetOf(const ObjectCustom& entry) {
    engine::Object* target = entry.MainObject.get();
    if (!target) engine::log::error("UIResolutionSet: a correction entry names no object; skipped");
    return target;
}

}  // namespace

UIResolutionSet::UIResolutionSet() = default;

float UIResolutionSet::newPosX(float posX) {
    return Multiplier * posX;
}

float UIResolutionSet::newScaleValue(float scaleValue) {
    return Multiplier * scaleValue;
}

void UIResolutionSet::awake() {
    if (!(DefaultRes.x > 0) || !(DefaultRes.y > 0)) {
        engine::log::error("UIResolutionSet: DefaultRes must be positive in width and height");
        return;
    }
    defaultAspectRatio = game::roundRatio(DefaultRes.x / DefaultRes.y);

    if (!UICamera) {
        if (engine::Object* tagged = engine().findWithTag("MainCamera"))
            UICamera = tagged->getComponent<engine::Camera>();
    }
    if (!UICamera) {
        engine::log::error("No Camera found with the tag MainCamera");
        return;
    }
    if (!UICamera->orthographic) {
        engine::log::error("It works for only OrthoGraphic Cameras");
        return;
    }

    currentAspectRatio = game::roundRatio(UICamera->aspect());
    isDefaultResolution = nearlyEqual(currentAspectRatio, defaultAspectRatio);
    Multiplier = currentAspectRatio / defaultAspectRatio;
    if (isDefaultResolution) return;

    for (const engine::Ref<ObjectCustom>& entry : UIObjects) {
        if (entry) {
            checkResolution(*entry);
        } else {
            engine::log::error("UIResolutionSet: an entry of UIObjects is missing; skipped");
        }
    }
}

void UIResolutionSet::checkResolution(const ObjectCustom& entry) {
    switch (entry.transformPropery) {
        case TransformProperty::POSITION:
            checkPosition(entry);
            break;
        case TransformProperty::ROTATION:
            checkRotation(entry);
            break;
        case TransformProperty::SCALE:
            checkScale(entry);
            break;
    }
}

void UIResolutionSet::checkPosition(const ObjectCustom& entry) {
    checkPosition(entry, entry.direction);
}

void UIResolutionSet::checkPosition(const ObjectCustom& entry, Direction direction) {
    engine::Object* target = targetOf(entry);
    if (!target) return;
    engine::Transform& t = target->transform();
    correctAxes(
        direction, entry.Multiply, [&t] { return t.position(); }, [&t](engine::Vec3 v) { t.setPosition(v); });
}

void UIResolutionSet::checkRotation(const ObjectCustom& entry) {
    checkRotation(entry, entry.direction);
}

void UIResolutionSet::checkRotation(const ObjectCustom& entry, Direction direction) {
    engine::Object* target = targetOf(entry);
    if (!target) return;
    engine::Transform& t = target->transform();
    // Angles are corrected as read, 0 to 360: 340 stays 340, not −20.
    correctAxes(
        direction, entry.Multiply, [&t] { return t.localEulerAngles(); },
        [&t](engine::Vec3 v) { t.setLocalEulerAngles(v); });
}

void UIResolutionSet::checkScale(const ObjectCustom& entry) {
    checkScale(entry, entry.direction);
}

void UIResolutionSet::checkScale(const ObjectCustom& entry, Direction direction) {
    engine::Object* target = targetOf(entry);
    if (!target) return;
    engine::Transform& t = target->transform();
    correctAxes(
        direction, entry.Multiply, [&t] { return t.localScale(); },
        [&t](engine::Vec3 v) { t.setLocalScale(v); });
}
