#pragma once

#include "engine/physics2d/joint2d.h"

namespace engine {

/// Pins this object's body to the connected body (the world without one) at the anchor: the two
/// turn freely about that point, within the angle limits when they are on. Chains of hinged
/// bodies make hanging bridges, swinging hammers and levers.
class HingeJoint2D : public Joint2D {
public:
    /// The turn of the connected body relative to this one is kept within [lower, upper] degrees,
    /// counted from the pose the joint was made in, when limits are on.
    bool useLimits() const { return useLimits_; }
    float lowerAngle() const { return lowerAngle_; }
    float upperAngle() const { return upperAngle_; }
    void setLimits(bool use, float lowerDegrees, float upperDegrees);

    /// Degrees this body has turned relative to the connected one since the joint was made,
    /// counter-clockwise; 0 while the joint is not built.
    float jointAngle() const;

protected:
    std::unique_ptr<b2JointDef> makeDef(b2Body& own, b2Body& other,
                                        const BodyAnchors& anchors) const override;

private:
    friend struct Physics2DFields;

    bool useLimits_ = false;
    float lowerAngle_ = -45;
    float upperAngle_ = 45;
};

}  // namespace engine
