#include <cmath>
#include <numbers>

#include "platform/rendering/mesh.h"

namespace rw {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

std::uint32_t AddVertex(Mesh& mesh, Vector3 position, Vector3 normal, Vector2 uv) {
  mesh.vertices.push_back({position, normal, uv});
  return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Winds the triangle counter-clockwise about its outward normal, so every primitive
// agrees on its front faces whatever order the generator produced.
void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const auto& v = mesh.vertices;
  Vector3 faceNormal = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
  Vector3 outward = v[a].normal + v[b].normal + v[c].normal;
  if (glm::dot(faceNormal, faceNormal) < 1e-12f) return;  // degenerate at a pole
  if (glm::dot(faceNormal, outward) < 0) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(mesh, a, b, c);
  AddTriangle(mesh, a, c, d);
}

Mesh Finish(Mesh mesh) {
  mesh.UpdateBounds();
  return mesh;
}

Mesh MakeBox() {
  Mesh mesh;
  mesh.name = "Box";
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      Vector3 normal = axes[axis] * sign;
      Vector3 u = axes[(axis + 1) % 3];
      Vector3 w = axes[(axis + 2) % 3];
      Vector3 centre = normal * 0.5f;
      std::uint32_t first = AddVertex(mesh, centre - u * 0.5f - w * 0.5f, normal, {0, 0});
      AddVertex(mesh, centre + u * 0.5f - w * 0.5f, normal, {1, 0});
      AddVertex(mesh, centre + u * 0.5f + w * 0.5f, normal, {1, 1});
      AddVertex(mesh, centre - u * 0.5f + w * 0.5f, normal, {0, 1});
      AddQuad(mesh, first, first + 1, first + 2, first + 3);
    }
  }
  return Finish(std::move(mesh));
}

// A latitude-longitude sphere of radius 0.5 whose upper and lower halves are pushed
// apart by `halfGap`: 0 gives a sphere, 0.5 a capsule 2 m tall.
Mesh MakeRoundedShape(std::string name, float halfGap) {
  constexpr int kSegments = 24;
  constexpr int kRingsPerHalf = 8;
  Mesh mesh;
  mesh.name = std::move(name);
  const float radius = 0.5f;
  const float height = 2 * radius + 2 * halfGap;
  std::vector<std::uint32_t> rings;
  // Rings from the top pole down; the equator appears twice when the halves are apart.
  std::vector<std::pair<float, float>> ringAngles;  // polar angle, vertical offset
  for (int r = 0; r <= kRingsPerHalf; ++r)
    ringAngles.push_back({kPi / 2 * r / kRingsPerHalf, halfGap});
  for (int r = halfGap > 0 ? 0 : 1; r <= kRingsPerHalf; ++r)
    ringAngles.push_back({kPi / 2 + kPi / 2 * r / kRingsPerHalf, -halfGap});
  for (auto [polar, offset] : ringAngles) {
    rings.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
    for (int s = 0; s <= kSegments; ++s) {
      float azimuth = kTwoPi * s / kSegments;
      Vector3 normal{std::sin(polar) * std::sin(azimuth), std::cos(polar),
                     std::sin(polar) * std::cos(azimuth)};
      Vector3 position = normal * radius + Vector3{0, offset, 0};
      AddVertex(mesh, position, normal,
                {static_cast<float>(s) / kSegments, (position.y + height / 2) / height});
    }
  }
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int s = 0; s < kSegments; ++s) {
      std::uint32_t a = rings[r] + s, b = rings[r] + s + 1;
      std::uint32_t c = rings[r + 1] + s + 1, d = rings[r + 1] + s;
      AddQuad(mesh, a, b, c, d);
    }
  }
  return Finish(std::move(mesh));
}

Mesh MakeCylinder() {
  constexpr int kSegments = 24;
  Mesh mesh;
  mesh.name = "Cylinder";
  const float radius = 0.5f;
  for (int s = 0; s < kSegments; ++s) {
    float a0 = kTwoPi * s / kSegments, a1 = kTwoPi * (s + 1) / kSegments;
    Vector3 n0{std::sin(a0), 0, std::cos(a0)}, n1{std::sin(a1), 0, std::cos(a1)};
    float u0 = static_cast<float>(s) / kSegments, u1 = static_cast<float>(s + 1) / kSegments;
    std::uint32_t a = AddVertex(mesh, n0 * radius + Vector3{0, -1, 0}, n0, {u0, 0});
    std::uint32_t b = AddVertex(mesh, n1 * radius + Vector3{0, -1, 0}, n1, {u1, 0});
    std::uint32_t c = AddVertex(mesh, n1 * radius + Vector3{0, 1, 0}, n1, {u1, 1});
    std::uint32_t d = AddVertex(mesh, n0 * radius + Vector3{0, 1, 0}, n0, {u0, 1});
    AddQuad(mesh, a, b, c, d);
  }
  for (float sign : {1.0f, -1.0f}) {
    Vector3 normal{0, sign, 0};
    std::uint32_t centre = AddVertex(mesh, normal, normal, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
      float angle = kTwoPi * s / kSegments;
      Vector3 rim{std::sin(angle) * radius, sign, std::cos(angle) * radius};
      AddVertex(mesh, rim, normal, {0.5f + rim.x, 0.5f + rim.z});
    }
    for (int s = 0; s < kSegments; ++s) AddTriangle(mesh, centre, first + s, first + s + 1);
  }
  return Finish(std::move(mesh));
}

Mesh MakeFlat(std::string name, float size, Vector3 normal, Vector3 u, Vector3 v) {
  Mesh mesh;
  mesh.name = std::move(name);
  float h = size / 2;
  std::uint32_t a = AddVertex(mesh, -u * h - v * h, normal, {0, 0});
  std::uint32_t b = AddVertex(mesh, u * h - v * h, normal, {1, 0});
  std::uint32_t c = AddVertex(mesh, u * h + v * h, normal, {1, 1});
  std::uint32_t d = AddVertex(mesh, -u * h + v * h, normal, {0, 1});
  AddQuad(mesh, a, b, c, d);
  return Finish(std::move(mesh));
}

template <class Make>
MeshRef Shared(Make make) {
  return std::make_shared<const Mesh>(make());
}

}  // namespace

MeshRef BoxMesh() {
  static const MeshRef mesh = Shared(MakeBox);
  return mesh;
}

MeshRef SphereMesh() {
  static const MeshRef mesh = Shared([] { return MakeRoundedShape("Sphere", 0); });
  return mesh;
}

MeshRef CapsuleMesh() {
  static const MeshRef mesh = Shared([] { return MakeRoundedShape("Capsule", 0.5f); });
  return mesh;
}

MeshRef CylinderMesh() {
  static const MeshRef mesh = Shared(MakeCylinder);
  return mesh;
}

MeshRef PlaneMesh() {
  static const MeshRef mesh = Shared([] { return MakeFlat("Plane", 10, kUp, kRight, kForward); });
  return mesh;
}

MeshRef QuadMesh() {
  static const MeshRef mesh = Shared([] { return MakeFlat("Quad", 1, -kForward, kRight, kUp); });
  return mesh;
}

MeshRef PrimitiveMesh(std::string_view name) {
  if (name == "Box") return BoxMesh();
  if (name == "Sphere") return SphereMesh();
  if (name == "Capsule") return CapsuleMesh();
  if (name == "Cylinder") return CylinderMesh();
  if (name == "Plane") return PlaneMesh();
  if (name == "Quad") return QuadMesh();
  return nullptr;
}

}  // namespace rw
