/*
 * Binds scene-file field names to the private members of the physics components.
 * registerPhysics2DComponents is the way in and calls Physics2DFields::add, which registers each
 * concrete type and runs it through a shared helper for the settings of its collider or joint base
 * before adding its own. The bindings are pointers to data members, so values written through them
 * bypass the setters.
 */
#include "engine/physics2d/physics2d.h"

namespace engine {

/// Describes the private settings of the physics components to the registry.
struct Physics2DFields {
    // &Collider2D::isTrigger_ is a pointer to a member of Collider2D, while the builder describes
    // T, so each pointer is cast to a member of T. The cast compiles only while Collider2D is a
    // non-virtual, unambiguous base of T. Returning the builder lets the caller chain T's own
    // fields.
    template <class T>
    static TypeBuilder<T>& colliderFields(TypeBuilder<T>& type) {
        return type.field("isTrigger", static_cast<bool T::*>(&Collider2D::isTrigger_))
            .field("offset", static_cast<Vec2 T::*>(&Collider2D::offset_))
            .field("density", static_cast<float T::*>(&Collider2D::density_))
            .field("friction", static_cast<float T::*>(&Collider2D::friction_))
            .field("bounciness", static_cast<float T::*>(&Collider2D::bounciness_));
    }

    template <class T>
    static TypeBuilder<T>& jointFields(TypeBuilder<T>& type) {
        return type.field("connectedBody", static_cast<Ref<Rigidbody2D> T::*>(&Joint2D::connectedBody_))
            .field("anchor", static_cast<Vec2 T::*>(&Joint2D::anchor_))
            .field("connectedAnchor", static_cast<Vec2 T::*>(&Joint2D::connectedAnchor_))
            .field("autoConfigureConnectedAnchor",
                   static_cast<bool T::*>(&Joint2D::autoConfigureConnectedAnchor_));
    }

    static void add(ComponentRegistry& registry) {
        // createBody reads most of these when the body is enabled and marks the mass for the first
        // step. centerOfMass counts only with customCenterOfMass set, which setCenterOfMass does
        // by itself but a scene has to state; otherwise applyMass uses the shapes' centroid.
        registry.add<Rigidbody2D>("Rigidbody2D")
            .field("isKinematic", &Rigidbody2D::isKinematic_)
            .field("mass", &Rigidbody2D::mass_)
            .field("gravityScale", &Rigidbody2D::gravityScale_)
            .field("drag", &Rigidbody2D::drag_)
            .field("angularDrag", &Rigidbody2D::angularDrag_)
            .field("centerOfMass", &Rigidbody2D::centerOfMass_)
            .field("customCenterOfMass", &Rigidbody2D::customCenterOfMass_)
            .field("freezeRotation", &Rigidbody2D::freezeRotation_)
            .field("freezePositionX", &Rigidbody2D::freezePositionX_)
            .field("freezePositionY", &Rigidbody2D::freezePositionY_)
            .field("followsTransform", &Rigidbody2D::followsTransform_);

        // The builder is kept in a variable because colliderFields takes a non-const reference,
        // and T is deduced from it.
        auto circle = registry.add<CircleCollider2D>("CircleCollider2D");
        colliderFields(circle).field("radius", &CircleCollider2D::radius_);
        auto box = registry.add<BoxCollider2D>("BoxCollider2D");
        colliderFields(box).field("size", &BoxCollider2D::size_);
        auto polygon = registry.add<PolygonCollider2D>("PolygonCollider2D");
        colliderFields(polygon).field("points", &PolygonCollider2D::points_);
        auto edge = registry.add<EdgeCollider2D>("EdgeCollider2D");
        colliderFields(edge).field("points", &EdgeCollider2D::points_);

        auto wheel = registry.add<WheelJoint2D>("WheelJoint2D");
        jointFields(wheel)
            .field("suspensionAngle", &WheelJoint2D::suspensionAngle_)
            .field("frequency", &WheelJoint2D::frequency_)
            .field("dampingRatio", &WheelJoint2D::dampingRatio_)
            .field("useMotor", &WheelJoint2D::useMotor_)
            .field("motorSpeed", &WheelJoint2D::motorSpeed_)
            .field("maxMotorTorque", &WheelJoint2D::maxMotorTorque_)
            .field("useLimits", &WheelJoint2D::useLimits_)
            .field("lowerTranslation", &WheelJoint2D::lowerTranslation_)
            .field("upperTranslation", &WheelJoint2D::upperTranslation_);
        // Field names belong to their type: useLimits here and on the wheel joint are bound to
        // separate members, as are the two colliders' points.
        auto hinge = registry.add<HingeJoint2D>("HingeJoint2D");
        jointFields(hinge)
            .field("useLimits", &HingeJoint2D::useLimits_)
            .field("lowerAngle", &HingeJoint2D::lowerAngle_)
            .field("upperAngle", &HingeJoint2D::upperAngle_);
    }
};

void registerPhysics2DComponents(ComponentRegistry& registry) {
    Physics2DFields::add(registry);
}

}  // namespace engine
