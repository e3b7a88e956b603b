#include "platform/physics/bullet_state.h"

namespace rw::physics_detail {

namespace {

bool Even(Vector3 scale) {
  return scale.x == scale.y && scale.y == scale.z;
}

// The position walked up the parents, as the matrices of the chain place it: right under
// any scale, where a parent's pose alone would miss the shear of an uneven one.
Vector3 WalkedPosition(const Transform& transform) {
  Vector3 position = transform.localPosition;
  for (const SceneObject* up = transform.parentObject(); up; up = up->transform.parentObject()) {
    const Transform& at = up->transform;
    position = at.localPosition + at.localRotation * (at.localScale * position);
  }
  return position;
}

void PlaceRoot(const Transform& transform, WorldFrame& frame) {
  frame.pose = {transform.localPosition, transform.localRotation, transform.localScale};
  frame.even = Even(transform.localScale);
}

void PlaceChild(const WorldFrame& parent, const Transform& transform, WorldFrame& frame) {
  const Pose& up = parent.pose;
  frame.pose.position = parent.even
                            ? up.position + up.rotation * (up.scale * transform.localPosition)
                            : WalkedPosition(transform);
  frame.pose.rotation = up.rotation * transform.localRotation;
  frame.pose.scale = up.scale * transform.localScale;
  frame.even = parent.even && Even(transform.localScale);
}

WorldFrame FrameOf(const Transform& transform) {
  WorldFrame frame;
  if (const SceneObject* parent = transform.parentObject()) {
    PlaceChild(FrameOf(parent->transform), transform, frame);
  } else {
    PlaceRoot(transform, frame);
  }
  return frame;
}

}  // namespace

Pose WorldPose(const Transform& transform) {
  return FrameOf(transform).pose;
}

const WorldFrame& PoseMemo::WorkOut(const SceneObject& object) {
  // The parent first: working it out may grow the list.
  const SceneObject* parent = object.transform.parentObject();
  const WorldFrame* up = parent ? &FrameOf(*parent) : nullptr;
  const std::size_t slot = object.id().index;
  if (slot >= entries_.size()) {
    const std::size_t upSlot = parent ? parent->id().index : 0;
    entries_.resize(slot + 1);
    if (up) up = &entries_[upSlot].frame;
  }
  Entry& entry = entries_[slot];
  if (up == &entry.frame) {
    // A detached object whose slot a live one took: it is worked out, not kept.
    entry.frame = physics_detail::FrameOf(object.transform);
  } else if (up) {
    PlaceChild(*up, object.transform, entry.frame);
  } else {
    PlaceRoot(object.transform, entry.frame);
  }
  entry.stamp = stamp_;
  entry.object = &object;
  return entry.frame;
}

}  // namespace rw::physics_detail
