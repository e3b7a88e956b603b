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
Mesh MakeRoundedShape(std::string name, float halfGap, int segments = 24, int ringsPerHalf = 8) {
  Mesh mesh;
  mesh.name = std::move(name);
  const float radius = 0.5f;
  const float height = 2 * radius + 2 * halfGap;
  std::vector<std::uint32_t> rings;
  // Rings from the top pole down; the equator appears twice when the halves are apart.
  std::vector<std::pair<float, float>> ringAngles;  // polar angle, vertical offset
  for (int r = 0; r <= ringsPerHalf; ++r)
    ringAngles.push_back({kPi / 2 * r / ringsPerHalf, halfGap});
  for (int r = halfGap > 0 ? 0 : 1; r <= ringsPerHalf; ++r)
    ringAngles.push_back({kPi / 2 + kPi / 2 * r / ringsPerHalf, -halfGap});
  for (auto [polar, offset] : ringAngles) {
    rings.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
    for (int s = 0; s <= segments; ++s) {
      float azimuth = kTwoPi * s / segments;
      Vector3 normal{std::sin(polar) * std::sin(azimuth), std::cos(polar),
                     std::sin(polar) * std::cos(azimuth)};
      Vector3 position = normal * radius + Vector3{0, offset, 0};
      AddVertex(mesh, position, normal,
                {static_cast<float>(s) / segments, (position.y + height / 2) / height});
    }
  }
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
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

// A capsule whose top sphere (radius `topRadius`, touching y = 1) and bottom sphere
// (`bottomRadius`, touching y = -1) are joined by the cone tangent to both, so a limb
// can be thick at the joint and thin at the wrist with one smooth surface.
Mesh MakeTaperedCapsule(std::string name, float topRadius, float bottomRadius) {
  constexpr int kSegments = 16;
  constexpr int kRingsPerCap = 6;
  Mesh mesh;
  mesh.name = std::move(name);
  const Vector3 top{0, 1 - topRadius, 0}, bottom{0, -1 + bottomRadius, 0};
  // The cone's normals lean down by this angle when the top is the thicker end, so the
  // top sphere's cap reaches past its equator.
  const float lean = std::asin((topRadius - bottomRadius) / (top.y - bottom.y));
  const float seam = kPi / 2 + lean;
  struct Ring {
    float polar;
    Vector3 centre;
    float radius;
  };
  std::vector<Ring> ringsSpec;
  // Down to the top sphere's equator, its widest ring, and on to the seam.
  for (int r = 0; r <= kRingsPerCap; ++r)
    ringsSpec.push_back({kPi / 2 * r / kRingsPerCap, top, topRadius});
  ringsSpec.push_back({seam, top, topRadius});
  for (int r = 0; r <= kRingsPerCap; ++r)
    ringsSpec.push_back({seam + (kPi - seam) * r / kRingsPerCap, bottom, bottomRadius});
  std::vector<std::uint32_t> rings;
  for (const Ring& ring : ringsSpec) {
    rings.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
    for (int s = 0; s <= kSegments; ++s) {
      float azimuth = kTwoPi * s / kSegments;
      Vector3 normal{std::sin(ring.polar) * std::sin(azimuth), std::cos(ring.polar),
                     std::sin(ring.polar) * std::cos(azimuth)};
      Vector3 position = ring.centre + normal * ring.radius;
      AddVertex(mesh, position, normal, {static_cast<float>(s) / kSegments, (position.y + 1) / 2});
    }
  }
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int s = 0; s < kSegments; ++s) {
      AddQuad(mesh, rings[r] + s, rings[r] + s + 1, rings[r + 1] + s + 1, rings[r + 1] + s);
    }
  }
  return Finish(std::move(mesh));
}

// A 1 m cube whose edges and corners are quarter rounds of `radius`: a sphere's grid split
// into octants and pushed out to the cube's corners, so the flat faces are the strips
// between octants and every normal is smooth.
Mesh MakeRoundedBox(std::string name, float radius) {
  constexpr int kSegmentsPerQuarter = 3;
  Mesh mesh;
  mesh.name = std::move(name);
  const float inner = 0.5f - radius;
  // Columns: each quarter of the azimuth has its own, so the seams between quarters
  // become the flat side faces.
  std::vector<float> azimuths;
  std::vector<Vector2> columnOffsets;  // x, z
  for (int q = 0; q < 4; ++q) {
    float middle = kPi / 2 * (q + 0.5f);
    Vector2 offset{std::sin(middle) > 0 ? inner : -inner, std::cos(middle) > 0 ? inner : -inner};
    for (int k = 0; k <= kSegmentsPerQuarter; ++k) {
      azimuths.push_back(kPi / 2 * (q + static_cast<float>(k) / kSegmentsPerQuarter));
      columnOffsets.push_back(offset);
    }
  }
  const int columns = static_cast<int>(azimuths.size());
  std::vector<std::pair<float, float>> ringAngles;  // polar angle, vertical offset
  for (int r = 0; r <= kSegmentsPerQuarter; ++r)
    ringAngles.push_back({kPi / 2 * r / kSegmentsPerQuarter, inner});
  for (int r = 0; r <= kSegmentsPerQuarter; ++r)
    ringAngles.push_back({kPi / 2 + kPi / 2 * r / kSegmentsPerQuarter, -inner});
  std::vector<std::uint32_t> rings;
  for (auto [polar, lift] : ringAngles) {
    rings.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
    for (int c = 0; c < columns; ++c) {
      Vector3 normal{std::sin(polar) * std::sin(azimuths[c]), std::cos(polar),
                     std::sin(polar) * std::cos(azimuths[c])};
      Vector3 position = normal * radius + Vector3{columnOffsets[c].x, lift, columnOffsets[c].y};
      AddVertex(mesh, position, normal, {position.x + 0.5f, position.y + 0.5f});
    }
  }
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int c = 0; c < columns; ++c) {
      int next = (c + 1) % columns;
      AddQuad(mesh, rings[r] + c, rings[r] + next, rings[r + 1] + next, rings[r + 1] + c);
    }
  }
  // The top and bottom faces: the poles of the four quarters are the corners of a square.
  for (std::uint32_t ring : {rings.front(), rings.back()}) {
    std::uint32_t corner[4];
    for (int q = 0; q < 4; ++q) corner[q] = ring + q * (kSegmentsPerQuarter + 1);
    AddQuad(mesh, corner[0], corner[1], corner[2], corner[3]);
  }
  return Finish(std::move(mesh));
}

// A 1 m cube cut along a diagonal: the top face slopes from the full height at -z down
// to the bottom edge at +z. Blade tips, stocks and ramps.
Mesh MakeWedge() {
  Mesh mesh;
  mesh.name = "Wedge";
  const Vector3 back{0, 0, -1}, down{0, -1, 0};
  const Vector3 slope = glm::normalize(Vector3{0, 1, 1});
  auto face = [&](Vector3 normal, std::initializer_list<Vector3> corners) {
    std::vector<std::uint32_t> ids;
    for (Vector3 corner : corners)
      ids.push_back(AddVertex(mesh, corner, normal, {corner.x + 0.5f, corner.z + 0.5f}));
    if (ids.size() == 4) {
      AddQuad(mesh, ids[0], ids[1], ids[2], ids[3]);
    } else {
      AddTriangle(mesh, ids[0], ids[1], ids[2]);
    }
  };
  const float h = 0.5f;
  face(down, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}});
  face(back, {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}});
  face(slope, {{-h, h, -h}, {h, h, -h}, {h, -h, h}, {-h, -h, h}});
  face({-1, 0, 0}, {{-h, -h, -h}, {-h, h, -h}, {-h, -h, h}});
  face({1, 0, 0}, {{h, -h, -h}, {h, h, -h}, {h, -h, h}});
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

MeshRef EllipsoidMesh() {
  static const MeshRef mesh = Shared([] { return MakeRoundedShape("Ellipsoid", 0, 16, 5); });
  return mesh;
}

MeshRef TaperedCapsuleMesh() {
  static const MeshRef mesh =
      Shared([] { return MakeTaperedCapsule("TaperedCapsule", 0.5f, 0.3f); });
  return mesh;
}

MeshRef RoundedBoxMesh() {
  static const MeshRef mesh = Shared([] { return MakeRoundedBox("RoundedBox", 0.2f); });
  return mesh;
}

MeshRef WedgeMesh() {
  static const MeshRef mesh = Shared(MakeWedge);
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
  if (name == "Ellipsoid") return EllipsoidMesh();
  if (name == "TaperedCapsule") return TaperedCapsuleMesh();
  if (name == "RoundedBox") return RoundedBoxMesh();
  if (name == "Wedge") return WedgeMesh();
  if (name == "Plane") return PlaneMesh();
  if (name == "Quad") return QuadMesh();
  return nullptr;
}

}  // namespace rw
