#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class b2Joint;

namespace engine {

class Physics2D;
class Rigidbody2D;
struct Physics2DFields;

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
/// world. The joint acts while the component is enabled and both bodies are in the world.
class WheelJoint2D : public Component {
public:
    ~WheelJoint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody2D* body);
    /// Metres in this body's frame (unscaled).
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 local);
    /// Metres in the connected body's frame (the world without one).
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 local);
    /// When set, the connected anchor is placed under the anchor whenever the joint is built.
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool automatic);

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
    /// The body on this object, or null.
    Rigidbody2D* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    friend struct Physics2DFields;

    /// Builds the joint once both bodies are in the world; refreshes the spring after mass changes.
    void prepare();
    void destroyJoint();
    void applySpring();
    void rebuild();

    Ref<Rigidbody2D> connectedBody_;
    Vec2 anchor_{};
    Vec2 connectedAnchor_{};
    bool autoConfigureConnectedAnchor_ = true;
    float suspensionAngle_ = 90;
    float frequency_ = 2;
    float dampingRatio_ = 0.7f;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;
    bool useLimits_ = true;
    float lowerTranslation_ = -0.25f;
    float upperTranslation_ = 0.25f;

    Physics2D* physics_ = nullptr;
    b2Joint* joint_ = nullptr;
    bool springDirty_ = true;
    bool reportedSelf_ = false;
};

}  // namespace engine
