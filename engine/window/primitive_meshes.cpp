#include "engine/window/primitive_meshes.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr int kSegments = 32;  // around the Y axis
constexpr int kCapRings = 8;   // from a pole to the equator

// Appends triangles wound outwards, whatever order the caller lists the corners in: the
// average of the vertex normals says which side is out.
class MeshBuilder {
 public:
  void Triangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, face) < 1e-14f) return;  // the poles of a sphere
    const bool outward = glm::dot(face, a.normal + b.normal + c.normal) >= 0.0f;
    mesh_.push_back(a);
    mesh_.push_back(outward ? b : c);
    mesh_.push_back(outward ? c : b);
  }
  // Corners in order around the quad.
  void Quad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  MeshData Take() { return std::move(mesh_); }

 private:
  MeshData mesh_;
};

// A flat rectangle centred at `center` with outward `normal`, spanning `right` and `up`
// (half extents included) as a viewer outside sees it.
void AddFace(MeshBuilder& builder, glm::vec3 center, glm::vec3 normal, glm::vec3 right,
             glm::vec3 up) {
  const auto corner = [&](float u, float v) {
    return MeshVertex{center + right * (u * 2.0f - 1.0f) + up * (v * 2.0f - 1.0f), normal, {u, v}};
  };
  builder.Quad(corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1));
}

// One ring of a surface of revolution around Y: radius and height of the profile point, its
// normal in the profile plane (outwards, up) and its texture v.
struct ProfilePoint {
  float radius;
  float y;
  glm::vec2 normal;
  float v;
};

// Sweeps the profile once around Y. Looking from outside, u grows to the viewer's right.
void AddLathe(MeshBuilder& builder, const std::vector<ProfilePoint>& profile) {
  const auto vertex = [](const ProfilePoint& p, int segment) {
    const float u = static_cast<float>(segment) / kSegments;
    // Counterclockwise seen from above (+X right, +Z up), which is to the right of a viewer
    // outside in the engine's left-handed axes.
    const float angle = u * glm::two_pi<float>();
    const glm::vec3 around(std::cos(angle), 0.0f, std::sin(angle));
    return MeshVertex{around * p.radius + glm::vec3(0, p.y, 0),
                      glm::normalize(around * p.normal.x + glm::vec3(0, p.normal.y, 0)),
                      {u, p.v}};
  };
  for (size_t ring = 0; ring + 1 < profile.size(); ++ring) {
    for (int segment = 0; segment < kSegments; ++segment) {
      builder.Quad(vertex(profile[ring], segment), vertex(profile[ring], segment + 1),
                   vertex(profile[ring + 1], segment + 1), vertex(profile[ring + 1], segment));
    }
  }
}

// A half sphere of `radius` centred at height `centerY`, from its pole to the equator, with v
// from vPole to vEquator.
std::vector<ProfilePoint> Hemisphere(float radius, float centerY, bool top, float vPole,
                                     float vEquator) {
  std::vector<ProfilePoint> points;
  for (int i = 0; i <= kCapRings; ++i) {
    const float t = static_cast<float>(i) / kCapRings;  // 0 at the pole
    const float polar = t * glm::half_pi<float>();
    const float up = top ? std::cos(polar) : -std::cos(polar);
    points.push_back({radius * std::sin(polar),
                      centerY + radius * up,
                      {std::sin(polar), up},
                      vPole + (vEquator - vPole) * t});
  }
  return points;
}

MeshData Box() {
  MeshBuilder builder;
  constexpr float h = 0.5f;
  // Side faces have +Y up; the top has +Z up and the bottom -Z, as seen from outside.
  const std::array<std::array<glm::vec3, 2>, 6> faces = {{
      {glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)},
      {glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
      {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
      {glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)},
      {glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)},
      {glm::vec3(0, -1, 0), glm::vec3(0, 0, -1)},
  }};
  for (const auto& [normal, up] : faces) {
    // Right of a viewer looking along -normal in left-handed axes.
    const glm::vec3 right = glm::cross(normal, up);
    AddFace(builder, normal * h, normal, right * h, up * h);
  }
  return builder.Take();
}

MeshData Sphere() {
  MeshBuilder builder;
  std::vector<ProfilePoint> profile = Hemisphere(0.5f, 0.0f, false, 0.0f, 0.5f);
  std::vector<ProfilePoint> top = Hemisphere(0.5f, 0.0f, true, 1.0f, 0.5f);
  profile.insert(profile.end(), top.rbegin() + 1, top.rend());
  AddLathe(builder, profile);
  return builder.Take();
}

MeshData Capsule() {
  MeshBuilder builder;
  // v follows the surface: the caps take a quarter each, the straight part the middle half.
  std::vector<ProfilePoint> profile = Hemisphere(0.5f, -0.5f, false, 0.0f, 0.25f);
  std::vector<ProfilePoint> top = Hemisphere(0.5f, 0.5f, true, 1.0f, 0.75f);
  profile.insert(profile.end(), top.rbegin(), top.rend());
  AddLathe(builder, profile);
  return builder.Take();
}

MeshData Cylinder() {
  MeshBuilder builder;
  AddLathe(builder, {{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}});
  AddLathe(builder, {{0.0f, -1.0f, {0, -1}, 0.0f}, {0.5f, -1.0f, {0, -1}, 1.0f}});
  AddLathe(builder, {{0.5f, 1.0f, {0, 1}, 0.0f}, {0.0f, 1.0f, {0, 1}, 1.0f}});
  return builder.Take();
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveMesh primitive) {
  MeshBuilder builder;
  switch (primitive) {
    case PrimitiveMesh::None:
      return {};
    case PrimitiveMesh::Box:
      return Box();
    case PrimitiveMesh::Sphere:
      return Sphere();
    case PrimitiveMesh::Capsule:
      return Capsule();
    case PrimitiveMesh::Cylinder:
      return Cylinder();
    case PrimitiveMesh::Plane:
      AddFace(builder, glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(5, 0, 0), glm::vec3(0, 0, 5));
      return builder.Take();
    case PrimitiveMesh::Quad:
      AddFace(builder, glm::vec3(0.0f), glm::vec3(0, 0, -1), glm::vec3(0.5f, 0, 0),
              glm::vec3(0, 0.5f, 0));
      return builder.Take();
  }
  return {};
}

MeshData BuildAssetMesh(const Mesh& mesh) {
  MeshData data;
  data.reserve(mesh.indices().size());
  for (uint32_t index : mesh.indices()) {
    MeshVertex vertex;
    vertex.position = mesh.positions()[index];
    vertex.normal = mesh.normals()[index];
    if (!mesh.uvs().empty()) vertex.uv = mesh.uvs()[index];
    if (mesh.skinned()) vertex.bone = static_cast<float>(mesh.boneIndices()[index]);
    if (!mesh.colors().empty()) vertex.color = mesh.colors()[index];
    data.push_back(vertex);
  }
  return data;
}

}  // namespace engine
