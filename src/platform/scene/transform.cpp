/*
 * Computes world placement on demand by walking up the parent links, and turns world values back
 * into the stored local ones. Nothing is cached, so moving a parent shows in its descendants at
 * their next read. SetParent is where the links change, and it keeps parent_ and the parent's
 * children_ in step.
 */
#include "platform/scene.h"

namespace rw {

Matrix4 Transform::localToWorld() const {
  // The rightmost factor acts first: scale, then rotation, then translation. With scale 2, no
  // rotation and position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0) in the parent's space.
  Matrix4 local = glm::translate(Matrix4(1), localPosition) * glm::mat4_cast(localRotation) *
                  glm::scale(Matrix4(1), localScale);
  return parent_ ? parent_->transform.localToWorld() * local : local;
}

Matrix4 Transform::worldToLocal() const {
  return glm::inverse(localToWorld());
}

Vector3 Transform::position() const {
  return parent_ ? parent_->transform.TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->transform.InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->transform.rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // keeps rounding errors from building up over repeated turns.
  localRotation =
      glm::normalize(parent_ ? glm::inverse(parent_->transform.rotation()) * world : world);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->transform.lossyScale() * localScale : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return Vector3(localToWorld() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return Vector3(worldToLocal() * Vector4(world, 1));
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::Translate(Vector3 offset, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? rotation() * offset : offset));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion turn = Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the other branch multiplies on
    // the left, for world axes.
    localRotation = glm::normalize(localRotation * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
  Quaternion turn = AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) {
    localRotation = glm::normalize(localRotation * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 direction = worldPoint - position();
  // A point at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::dot(direction, direction) > 0) SetRotation(LookRotation(direction, worldUp));
}

Transform* Transform::parent() const {
  return parent_ ? &parent_->transform : nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  SceneObject* target = newParent ? &newParent->object() : nullptr;
  if (target == parent_) return;
  // Refuse cycles: an object cannot move under its own descendant.
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;
  // Read before the links change, because these getters go through parent_.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->transform.children_, owner_);
  parent_ = target;
  if (parent_) parent_->transform.children_.push_back(owner_);
  if (keepWorld) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vector3 parentScale = parent_ ? parent_->transform.lossyScale() : Vector3(1);
    // Divides axis by axis: world scale 6 under parent scale 2 gives local scale 3. Where the
    // parent's axis is 0, the world scale is taken undivided.
    localScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                         parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                         parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
  }
  owner_->scene().RefreshActivation(*owner_);
}

Transform& Transform::root() {
  Transform* at = this;
  while (at->parent_) at = &at->parent_->transform;
  return *at;
}

Transform& Transform::GetChild(std::size_t index) const {
  // An index past the last child throws std::out_of_range.
  return children_.at(index)->transform;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (SceneObject* at = parent_; at; at = at->transform.parent_) {
    if (&at->transform == &ancestor) return true;
  }
  return false;
}

// Takes one name per pass: "Arms/Muzzle" splits at 4 into "Arms" and "Muzzle", and the last name,
// having no slash, empties the path. An empty path returns this transform. Among siblings with the
// same name only the first is followed.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (SceneObject* child : at->children_) {
      if (child->name == name) {
        next = &child->transform;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

}  // namespace rw
