/*
 * Gives physics enums, fields and components the string names by which the schema and the
 * component registry know them. Each Describe pairs strings with member pointers, the EnumTraits
 * tables do the same for enumerators, and RegisterPhysicsComponents enters the component types
 * under their own names. The strings are independent of the C++ identifiers, so renaming a member
 * does not rename its entry.
 */
#include "platform/physics.h"
#include "platform/schema.h"

namespace rw {

// A specialisation must be declared before any use that would instantiate the primary template, so
// both enum tables stand above the Describe functions.
template <>
struct EnumTraits<RigidbodyConstraints> {
  using C = RigidbodyConstraints;
  static constexpr EnumName<C> kNames[] = {
      {"None", C::None},
      {"FreezePositionX", C::FreezePositionX},
      {"FreezePositionY", C::FreezePositionY},
      {"FreezePositionZ", C::FreezePositionZ},
      {"FreezeRotationX", C::FreezeRotationX},
      {"FreezeRotationY", C::FreezeRotationY},
      {"FreezeRotationZ", C::FreezeRotationZ},
      {"FreezePosition", C::FreezePosition},
      {"FreezeRotation", C::FreezeRotation},
      {"FreezeAll", C::FreezeAll},
  };
};

template <>
struct EnumTraits<CapsuleDirection> {
  static constexpr EnumName<CapsuleDirection> kNames[] = {
      {"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}};
};

// Besides its fields, this one also exposes two callable methods by name.
void Rigidbody::Describe(Schema<Rigidbody>& s) {
  s.Field("mass", &Rigidbody::mass);
  s.Field("drag", &Rigidbody::drag);
  s.Field("angularDrag", &Rigidbody::angularDrag);
  s.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
  s.Field("useGravity", &Rigidbody::useGravity);
  s.Field("isKinematic", &Rigidbody::isKinematic);
  s.Field("constraints", &Rigidbody::constraints);
  s.Method("Sleep", &Rigidbody::Sleep);
  s.Method("WakeUp", &Rigidbody::WakeUp);
}

// The inherited isTrigger is listed by each collider type itself, since no Describe here calls one
// for the base; a new field on Collider would need a line in all four.
void BoxCollider::Describe(Schema<BoxCollider>& s) {
  s.Field("isTrigger", &Collider::isTrigger);
  s.Field("center", &BoxCollider::center);
  s.Field("size", &BoxCollider::size);
}

void SphereCollider::Describe(Schema<SphereCollider>& s) {
  s.Field("isTrigger", &Collider::isTrigger);
  s.Field("center", &SphereCollider::center);
  s.Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe(Schema<CapsuleCollider>& s) {
  s.Field("isTrigger", &Collider::isTrigger);
  s.Field("center", &CapsuleCollider::center);
  s.Field("radius", &CapsuleCollider::radius);
  s.Field("height", &CapsuleCollider::height);
  s.Field("direction", &CapsuleCollider::direction);
}

// Described like the components but not registered as one below: it is the plain vertex and index
// data.
void TriangleMesh::Describe(Schema<TriangleMesh>& s) {
  s.Field("vertices", &TriangleMesh::vertices);
  s.Field("indices", &TriangleMesh::indices);
}

void MeshCollider::Describe(Schema<MeshCollider>& s) {
  s.Field("isTrigger", &Collider::isTrigger);
  s.Field("mesh", &MeshCollider::mesh);
}

// The first three fields come from Joint and are repeated in HingeJoint, for the same reason as
// isTrigger in the colliders.
void CharacterJoint::Describe(Schema<CharacterJoint>& s) {
  s.Field("connectedBody", &Joint::connectedBody);
  s.Field("anchor", &Joint::anchor);
  s.Field("axis", &Joint::axis);
  s.Field("swingAxis", &CharacterJoint::swingAxis);
  s.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
  s.Field("highTwistLimit", &CharacterJoint::highTwistLimit);
  s.Field("swing1Limit", &CharacterJoint::swing1Limit);
  s.Field("swing2Limit", &CharacterJoint::swing2Limit);
}

void HingeJoint::Describe(Schema<HingeJoint>& s) {
  s.Field("connectedBody", &Joint::connectedBody);
  s.Field("anchor", &Joint::anchor);
  s.Field("axis", &Joint::axis);
  s.Field("useLimits", &HingeJoint::useLimits);
  s.Field("minLimit", &HingeJoint::minLimit);
  s.Field("maxLimit", &HingeJoint::maxLimit);
}

// A Describe function alone does not enter a type in the registry; a new component also needs its
// Add line here.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Add<Rigidbody>("Rigidbody");
  registry.Add<BoxCollider>("BoxCollider");
  registry.Add<SphereCollider>("SphereCollider");
  registry.Add<CapsuleCollider>("CapsuleCollider");
  registry.Add<MeshCollider>("MeshCollider");
  registry.Add<CharacterJoint>("CharacterJoint");
  registry.Add<HingeJoint>("HingeJoint");
}

}  // namespace rw
