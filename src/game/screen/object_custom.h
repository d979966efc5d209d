#pragma once

#include "engine/core/core.h"

/// Which transform property a correction entry changes.
enum class TransformProperty : int {
    POSITION = 0,
    ROTATION = 1,
    SCALE = 2,
};

/// Which axes a correction entry changes; the multi-axis sets run X, then Y, then Z.
enum class Direction : int {
    X = 0,
    Y = 1,
    Z = 2,
    XY = 3,
    YZ = 4,
    XZ = 5,
    XYZ = 6,
};

/// One correction entry of UIResolutionSet: which object, which property, which axes, and how much
/// of the unstretched value to take back off. Pure data, filled in the scene; it is a component so
/// that a scene file can list entries by the path of the object holding each one.
class ObjectCustom : public engine::Component {
public:
    engine::Ref<engine::Object> MainObject;  ///< the object to correct
    TransformProperty transformPropery = TransformProperty::POSITION;
    Direction direction = Direction::X;
    /// Per-entry factor, −10 to 10: each unit takes one unit of the unstretched value back off.
    float Multiply = 0;
};
