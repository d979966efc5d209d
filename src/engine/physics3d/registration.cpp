/*
 * Describes the 3D physics components to a registry, pairing text names with types and member
 * pointers. The body and the hinge chain their fields directly; each collider's builder first goes
 * through a shared helper for the Collider3D fields, then takes its own.
 */
#include "engine/core/registry.h"
#include "engine/physics3d/physics3d.h"

namespace engine {

namespace {
// Returns the builder it was given, so a caller can chain the fields of its own shape after the
// shared ones.
template <class T>
TypeBuilder<T>& colliderFields(TypeBuilder<T>& type) {
    // The value types are spelled out because these point to members of Collider3D, not T, which
    // could defeat deduction.
    return type.template field<bool>("isTrigger", &Collider3D::isTrigger)
        .template field<Vec3>("center", &Collider3D::center)
        .template field<int>("collisionGroup", &Collider3D::collisionGroup)
        .template field<std::string>("triggeredBy", &Collider3D::triggeredBy);
}
}  // namespace

void registerPhysics3DComponents(ComponentRegistry& registry) {
    registry.add<Rigidbody3D>("Rigidbody3D")
        .field("mass", &Rigidbody3D::mass)
        .field("drag", &Rigidbody3D::drag)
        .field("angularDrag", &Rigidbody3D::angularDrag)
        .field("useGravity", &Rigidbody3D::useGravity)
        .field("isKinematic", &Rigidbody3D::isKinematic)
        .field("freezePositionX", &Rigidbody3D::freezePositionX)
        .field("freezePositionY", &Rigidbody3D::freezePositionY)
        .field("freezePositionZ", &Rigidbody3D::freezePositionZ)
        .field("freezeRotationX", &Rigidbody3D::freezeRotationX)
        .field("freezeRotationY", &Rigidbody3D::freezeRotationY)
        .field("freezeRotationZ", &Rigidbody3D::freezeRotationZ)
        .field("continuousCollision", &Rigidbody3D::continuousCollision)
        .field("collisionGroup", &Rigidbody3D::collisionGroup)
        .field("simulated", &Rigidbody3D::simulated);

    // Held in a named local because colliderFields takes a non-const reference, which cannot bind
    // to a temporary.
    auto box = registry.add<BoxCollider3D>("BoxCollider3D");
    colliderFields(box).field("size", &BoxCollider3D::size);
    auto sphere = registry.add<SphereCollider3D>("SphereCollider3D");
    colliderFields(sphere).field("radius", &SphereCollider3D::radius);
    auto capsule = registry.add<CapsuleCollider3D>("CapsuleCollider3D");
    // The direction labels follow the order of CapsuleDirection (X = 0, Y = 1, Z = 2), so keep the
    // two in step.
    colliderFields(capsule)
        .field("radius", &CapsuleCollider3D::radius)
        .field("height", &CapsuleCollider3D::height)
        .enumField("direction", &CapsuleCollider3D::direction, {"X", "Y", "Z"});
    auto mesh = registry.add<MeshCollider3D>("MeshCollider3D");
    colliderFields(mesh).field("mesh", &MeshCollider3D::mesh);

    registry.add<HingeJoint3D>("HingeJoint3D")
        .field("connectedBody", &HingeJoint3D::connectedBody)
        .field("anchor", &HingeJoint3D::anchor)
        .field("axis", &HingeJoint3D::axis)
        .field("useLimits", &HingeJoint3D::useLimits)
        .field("minAngle", &HingeJoint3D::minAngle)
        .field("maxAngle", &HingeJoint3D::maxAngle)
        .field("breakForce", &HingeJoint3D::breakForce)
        .field("enableCollision", &HingeJoint3D::enableCollision);
}

}  // namespace engine
