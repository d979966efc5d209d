/*
 * Keeps one library joint alive between two bodies for as long as the component is enabled.
 * Physics2D calls prepare before each step, after the bodies have taken up their own changes. It
 * builds the joint once both bodies exist and passes on mass changes through jointMade. Most
 * setters store their value and rebuild at once. When the library destroys the joint along with a
 * body, the world's listener clears joint_, so a later prepare builds it anew.
 */
#include "engine/physics2d/joint2d.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/subsystem_link.h"
#include "engine/physics2d/box2d_glue.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

Joint2D::~Joint2D() {
    if (physics_) physics_->removeJoint(*this);
}

void Joint2D::onEnable() {
    reportedSelf_ = false;
    attachToSubsystem(physics_, *this, "2D physics", [this](Physics2D& physics) { physics.addJoint(*this); });
}

void Joint2D::onDisable() {
    detachFromSubsystem(physics_, [this](Physics2D& physics) { physics.removeJoint(*this); });
}

Rigidbody2D* Joint2D::connectedBody() const {
    return connectedBody_.get();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return object().getComponent<Rigidbody2D>();
}

void Joint2D::prepare() {
    if (!joint_) {
        Rigidbody2D* own = attachedRigidbody();
        if (!own || !own->body_) return;
        Rigidbody2D* connected = connectedBody_.get();
        if (connected && !connected->body_) return;
        b2Body* other = connected ? connected->body_ : &physics_->ground();
        if (other == own->body_) {
            if (!reportedSelf_)
                log::error(std::string(typeName()) + " on '" + object().path() +
                           "' connects its body to itself; it does nothing");
            reportedSelf_ = true;
            return;
        }
        // Anchors are in the objects' own planes; the library's frames of mirrored bodies run the other way.
        const bool connectedMirrored = connected && connected->mirrored();
        BodyAnchors anchors;
        anchors.ownMirrored = isMirrored(transform().rotation());
        anchors.own = mirroredIf(anchors.ownMirrored, anchor_);
        // The own anchor goes to world space and from there into the other body's frame. With
        // unturned bodies at (2, 0) and (5, 0), anchor (1, 0) lies at (3, 0) in the world, which
        // gives (-2, 0). The result overwrites the stored value, so it remains after the automatic
        // mode is switched off.
        if (autoConfigureConnectedAnchor_)
            connectedAnchor_ =
                mirroredIf(connectedMirrored,
                           fromB2(other->GetLocalPoint(own->body_->GetWorldPoint(toB2(anchors.own)))));
        anchors.connected = mirroredIf(connectedMirrored, connectedAnchor_);
        std::unique_ptr<b2JointDef> def = makeDef(*own->body_, *other, anchors);
        def->userData.pointer = reinterpret_cast<uintptr_t>(this);
        joint_ = physics_->world().CreateJoint(def.get());
        // A new link pulls on bodies that may be asleep.
        own->body_->SetAwake(true);
        other->SetAwake(true);
        massChanged_ = true;
    }
    // Set by a fresh joint above, or by Rigidbody2D::applyMass, which has already run for this
    // step.
    if (massChanged_) {
        massChanged_ = false;
        jointMade();
    }
}

void Joint2D::destroyJoint() {
    if (joint_ && physics_) physics_->world().DestroyJoint(joint_);
    joint_ = nullptr;
}

void Joint2D::rebuild() {
    if (!physics_) return;
    destroyJoint();
    prepare();
}

void Joint2D::setConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    reportedSelf_ = false;
    rebuild();
}

void Joint2D::setAnchor(Vec2 local) {
    anchor_ = local;
    rebuild();
}

void Joint2D::setConnectedAnchor(Vec2 local) {
    connectedAnchor_ = local;
    rebuild();
}

void Joint2D::setAutoConfigureConnectedAnchor(bool automatic) {
    // Takes effect the next time the joint is made; a standing joint keeps its anchors.
    autoConfigureConnectedAnchor_ = automatic;
}

}  // namespace engine
