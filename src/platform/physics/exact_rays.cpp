#include "platform/physics/exact_rays.h"

#include <cmath>

namespace rw::physics_detail {
namespace {

// Metres: a ray that starts this near a shape's surface starts on it, which counts as inside
// (a zombie's sight ray leaves from the bottom of its own capsule).
constexpr btScalar kOnSurface = 1e-4f;

// The ray as `origin + t * delta` in the shape's own frame, t from 0 to `maxFraction`.
struct LocalRay {
  btVector3 origin;
  btVector3 delta;
  btScalar maxFraction;
};

bool EnterBox(const btBoxShape& box, const LocalRay& ray, btScalar& t, btVector3& normal) {
  const btVector3 half = box.getHalfExtentsWithMargin();
  if (std::abs(ray.origin.x()) <= half.x() + kOnSurface &&
      std::abs(ray.origin.y()) <= half.y() + kOnSurface &&
      std::abs(ray.origin.z()) <= half.z() + kOnSurface) {
    return false;
  }
  btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  int enterAxis = -1;
  btScalar enterSign = 1;
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar o = ray.origin[axis], d = ray.delta[axis], h = half[axis];
    if (d == 0) {
      if (o < -h || o > h) return false;
      continue;
    }
    btScalar near = (-h - o) / d, far = (h - o) / d;
    btScalar sign = -1;  // entering through the low face, which faces down the axis
    if (near > far) {
      std::swap(near, far);
      sign = 1;
    }
    if (near > enter) {
      enter = near;
      enterAxis = axis;
      enterSign = sign;
    }
    exit = std::min(exit, far);
    if (enter > exit) return false;
  }
  if (enterAxis < 0 || enter < 0 || enter > ray.maxFraction) return false;
  t = enter;
  normal = btVector3(0, 0, 0);
  normal[enterAxis] = enterSign;
  return true;
}

// The entry of the ray into a sphere of `radius` about `center`; false when it misses or
// starts inside.
bool EnterBall(const btVector3& center, btScalar radius, const LocalRay& ray, btScalar& t,
               btVector3& normal) {
  const btVector3 offset = ray.origin - center;
  if (offset.length2() <= (radius + kOnSurface) * (radius + kOnSurface)) return false;
  const btScalar c = offset.length2() - radius * radius;
  const btScalar a = ray.delta.length2();
  const btScalar b = offset.dot(ray.delta);
  const btScalar discriminant = b * b - a * c;
  if (a == 0 || discriminant < 0) return false;
  const btScalar entry = (-b - std::sqrt(discriminant)) / a;
  if (entry < 0 || entry > ray.maxFraction) return false;
  t = entry;
  normal = (offset + ray.delta * entry) / radius;
  return true;
}

bool EnterCapsule(const btCapsuleShape& capsule, const LocalRay& ray, btScalar& t,
                  btVector3& normal) {
  const int up = capsule.getUpAxis();
  const btScalar radius = capsule.getRadius(), half = capsule.getHalfHeight();
  // A ray starting inside enters nothing.
  const btScalar along = btClamped(ray.origin[up], -half, half);
  btVector3 nearest(0, 0, 0);
  nearest[up] = along;
  if ((ray.origin - nearest).length2() <= (radius + kOnSurface) * (radius + kOnSurface)) {
    return false;
  }
  bool found = false;
  t = BT_LARGE_FLOAT;
  // The side, where the entry lies between the caps' centres.
  btVector3 flatOrigin = ray.origin, flatDelta = ray.delta;
  flatOrigin[up] = 0;
  flatDelta[up] = 0;
  const btScalar a = flatDelta.length2();
  if (a > 0) {
    const btScalar b = flatOrigin.dot(flatDelta);
    const btScalar c = flatOrigin.length2() - radius * radius;
    const btScalar discriminant = b * b - a * c;
    if (discriminant >= 0) {
      const btScalar entry = (-b - std::sqrt(discriminant)) / a;
      const btScalar height = ray.origin[up] + ray.delta[up] * entry;
      if (entry >= 0 && entry <= ray.maxFraction && height >= -half && height <= half) {
        t = entry;
        normal = (flatOrigin + flatDelta * entry) / radius;
        found = true;
      }
    }
  }
  // The caps: the entry into the union is the earliest entry into any of its parts.
  for (const btScalar end : {-half, half}) {
    btVector3 center(0, 0, 0);
    center[up] = end;
    btScalar entry;
    btVector3 outward;
    if (EnterBall(center, radius, ray, entry, outward) && entry < t) {
      t = entry;
      normal = outward;
      found = true;
    }
  }
  return found;
}

}  // namespace

bool HasExactRayTest(const btCollisionShape& shape) {
  const int type = shape.getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
         type == CAPSULE_SHAPE_PROXYTYPE;
}

bool EnterShape(const btCollisionShape& shape, const btTransform& world, const btVector3& from,
                const btVector3& to, btScalar maxFraction, RayEntry& entry) {
  const LocalRay ray{world.invXform(from), (to - from) * world.getBasis(), maxFraction};
  btScalar t = 0;
  btVector3 normal;
  bool hit = false;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      hit = EnterBox(static_cast<const btBoxShape&>(shape), ray, t, normal);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      hit = EnterBall(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), ray,
                      t, normal);
      break;
    case CAPSULE_SHAPE_PROXYTYPE:
      hit = EnterCapsule(static_cast<const btCapsuleShape&>(shape), ray, t, normal);
      break;
    default:
      break;
  }
  if (!hit) return false;
  entry.fraction = t;
  entry.normal = (world.getBasis() * normal).normalized();
  return true;
}

}  // namespace rw::physics_detail
