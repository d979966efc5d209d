#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class b2Body;
class b2Joint;
struct b2JointDef;

namespace engine {

class Physics2D;
class Rigidbody2D;
struct Physics2DFields;

/// What every 2D joint shares: it joins the Rigidbody2D on its own object to `connectedBody` (the
/// world without one) at a pair of anchor points, and acts while the component is enabled and
/// both bodies are in the world. The joint is made at the first step where both bodies are there;
/// changing a setting re-makes it.
class Joint2D : public Component {
public:
    ~Joint2D() override;

    Rigidbody2D* connectedBody() const;
    void setConnectedBody(Rigidbody2D* body);
    /// Metres in this body's frame (unscaled).
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 local);
    /// Metres in the connected body's frame (the world without one).
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 local);
    /// When set, the connected anchor is placed under the anchor whenever the joint is made, so the
    /// joint holds the two bodies as they stand then.
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool automatic);
    /// The body on this object, or null.
    Rigidbody2D* attachedRigidbody() const;
    /// True while the joint holds its bodies.
    bool connected() const { return joint_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

protected:
    /// Where the joint holds each body, in the library's body frames: a body on a half-turned
    /// (mirrored) object has its local x running the other way, so its anchor is mirrored too.
    struct BodyAnchors {
        Vec2 own;
        Vec2 connected;
        bool ownMirrored = false;
    };
    /// The library's definition of this joint between `own` and `other`, anchors already worked out.
    virtual std::unique_ptr<b2JointDef> makeDef(b2Body& own, b2Body& other,
                                                const BodyAnchors& anchors) const = 0;
    /// Called once a joint was made, and again before a step after the bodies' masses changed.
    virtual void jointMade() {}
    /// Re-makes the joint after a setting the library fixes at creation changed.
    void rebuild();
    b2Joint* joint() const { return joint_; }

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    friend struct Physics2DFields;

    /// Makes the joint once both bodies are in the world.
    void prepare();
    void destroyJoint();

    Ref<Rigidbody2D> connectedBody_;
    Vec2 anchor_{};
    Vec2 connectedAnchor_{};
    bool autoConfigureConnectedAnchor_ = true;

    Physics2D* physics_ = nullptr;
    b2Joint* joint_ = nullptr;
    bool massChanged_ = false;
    bool reportedSelf_ = false;
};

}  // namespace engine
