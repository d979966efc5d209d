#pragma once

#include "engine/physics2d/joint2d.h"

namespace engine {

/// The spring of a wheel joint, read and written as a value: read it, change a field, write it back.
struct JointSuspension2D {
    float angle = 90;           ///< degrees, the line the wheel slides along, in the body's frame
    float frequency = 2;        ///< hertz of the spring; 0 leaves the wheel free between the limits
    float dampingRatio = 0.7f;  ///< 0 (none) to 1 (critical)
};

/// The drive of a wheel joint's motor.
struct JointMotor2D {
    float motorSpeed = 0;          ///< degrees per second of the wheel relative to the body
    float maxMotorTorque = 10000;  ///< newton metres
};

/// Holds a wheel (the connected body) on this object's body: the wheel turns freely and slides,
/// sprung, along the suspension line. Without a connected body the wheel point is pinned to the
/// world.
class WheelJoint2D : public Joint2D {
public:
    JointSuspension2D suspension() const { return {suspensionAngle_, frequency_, dampingRatio_}; }
    void setSuspension(JointSuspension2D suspension);

    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool use);
    JointMotor2D motor() const { return {motorSpeed_, maxMotorTorque_}; }
    void setMotor(JointMotor2D motor);

    /// Travel along the suspension line is kept within [lower, upper] metres when limits are on.
    bool useLimits() const { return useLimits_; }
    float lowerTranslation() const { return lowerTranslation_; }
    float upperTranslation() const { return upperTranslation_; }
    void setLimits(bool use, float lower, float upper);

    /// Metres from the anchor to the wheel along the suspension line's direction (a wheel pushed up
    /// a line at 90 degrees reads more); 0 while the joint is not built.
    float jointTranslation() const;

protected:
    std::unique_ptr<b2JointDef> makeDef(b2Body& own, b2Body& other,
                                        const BodyAnchors& anchors) const override;
    /// The spring's stiffness comes from the masses as they are now.
    void jointMade() override { applySpring(); }

private:
    friend struct Physics2DFields;

    void applySpring();

    float suspensionAngle_ = 90;
    float frequency_ = 2;
    float dampingRatio_ = 0.7f;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;
    bool useLimits_ = true;
    float lowerTranslation_ = -0.25f;
    float upperTranslation_ = 0.25f;
};

}  // namespace engine
