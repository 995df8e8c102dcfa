/*
 * Draws physics shapes as coloured line segments. For each shape, Draw makes a WireBuilder holding
 * the shape's colour, and AddShape breaks the shape into lines, circles and arcs that all end up
 * as Line calls on the shared batch. The batch is flushed once after the last shape, with depth
 * testing off for that flush.
 */
#include "engine/window/physics_debug_pass.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/window/render_state.h"
#include "engine/window/render_view.h"
#include "engine/window/sprite_batch.h"
#include "engine/window/texture_library.h"

namespace engine {
namespace {

constexpr int kCircleSegments = 24;

// The order of the tests decides when several flags are set: a static trigger gets the trigger
// colour, and a sleeping flag on a static shape has no effect.
glm::vec4 ShapeColor(const DebugShape& shape) {
  if (shape.isTrigger) return {1.0f, 0.85f, 0.2f, 1.0f};
  if (shape.isStatic) return {0.65f, 0.65f, 0.65f, 1.0f};
  if (shape.isSleeping) return {0.35f, 0.55f, 1.0f, 1.0f};
  return {0.25f, 1.0f, 0.35f, 1.0f};
}

class WireBuilder {
 public:
  WireBuilder(SpriteBatch& batch, GLuint texture, glm::vec4 color)
      : batch_(batch), texture_(texture), color_(color) {}

  // Both ends use the same texture coordinate, so the texture cannot vary along the line.
  void Line(glm::vec3 a, glm::vec3 b) {
    batch_.Line(texture_, {a, {0, 0}, color_}, {b, {0, 0}, color_});
  }
  // An arc around `center` in the plane of the unit axes a and b, from angle `from` to `to`.
  void Arc(glm::vec3 center, glm::vec3 a, glm::vec3 b, float radius, float from, float to) {
    // The segment count follows the share of a full turn: a circle gets 24, a half circle 24 * pi
    // / 2pi = 12. At least 2 keeps a short arc from becoming a single chord.
    const int steps =
        std::max(2, static_cast<int>(kCircleSegments * (to - from) / glm::two_pi<float>()));
    glm::vec3 previous = center + (a * std::cos(from) + b * std::sin(from)) * radius;
    for (int i = 1; i <= steps; ++i) {
      // Computed from i instead of adding a step each time, so rounding does not build up and the
      // last point lands on `to`.
      const float angle = from + (to - from) * static_cast<float>(i) / steps;
      const glm::vec3 next = center + (a * std::cos(angle) + b * std::sin(angle)) * radius;
      Line(previous, next);
      previous = next;
    }
  }
  void Circle(glm::vec3 center, glm::vec3 a, glm::vec3 b, float radius) {
    Arc(center, a, b, radius, 0.0f, glm::two_pi<float>());
  }

 private:
  SpriteBatch& batch_;
  GLuint texture_;
  glm::vec4 color_;
};

void AddShape(WireBuilder& wire, const DebugShape& shape) {
  const glm::vec3 x = shape.rotation * glm::vec3(1, 0, 0);
  const glm::vec3 y = shape.rotation * glm::vec3(0, 1, 0);
  const glm::vec3 z = shape.rotation * glm::vec3(0, 0, 1);
  const glm::vec3 c = shape.position;
  switch (shape.kind) {
    case DebugShapeKind::Box: {
      const glm::vec3 h = shape.halfExtents;
      std::array<glm::vec3, 8> corners;
      // Bits 0, 1 and 2 of the index pick the sign along x, y and z: corner 5 (binary 101) is +x,
      // -y, +z. Below, an edge is drawn only from the end whose bit is clear, which gives 8 * 3 /
      // 2 = 12 edges with none repeated.
      for (int i = 0; i < 8; ++i)
        corners[i] =
            c + x * (i & 1 ? h.x : -h.x) + y * (i & 2 ? h.y : -h.y) + z * (i & 4 ? h.z : -h.z);
      // Corners that differ in one bit share an edge.
      for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
          if (!(i & bit)) wire.Line(corners[i], corners[i | bit]);
      return;
    }
    case DebugShapeKind::Sphere:
      wire.Circle(c, x, y, shape.radius);
      wire.Circle(c, y, z, shape.radius);
      wire.Circle(c, z, x, shape.radius);
      return;
    case DebugShapeKind::Capsule: {
      const float r = shape.radius;
      // The height includes both caps, so this is the distance from the middle to a cap centre:
      // height 2 and radius 0.5 give 0.5. A height below the diameter gives 0, and the capsule
      // becomes a sphere.
      const float half = std::max(shape.height * 0.5f - r, 0.0f);
      const glm::vec3 top = c + y * half;
      const glm::vec3 bottom = c - y * half;
      const float pi = glm::pi<float>();
      wire.Circle(top, x, z, r);
      wire.Circle(bottom, x, z, r);
      for (glm::vec3 side : {x, -x, z, -z})
        wire.Line(bottom + side * r, top + side * r);
      // With y as the second axis, angles 0 to pi bulge upwards and pi to 2 pi downwards.
      wire.Arc(top, x, y, r, 0.0f, pi);
      wire.Arc(top, z, y, r, 0.0f, pi);
      wire.Arc(bottom, x, y, r, pi, 2.0f * pi);
      wire.Arc(bottom, z, y, r, pi, 2.0f * pi);
      return;
    }
    case DebugShapeKind::Hull:
      // Points are taken in pairs as they stand, without applying position or rotation; an
      // unpaired last point is skipped.
      for (size_t i = 0; i + 1 < shape.edges.size(); i += 2)
        wire.Line(shape.edges[i], shape.edges[i + 1]);
      return;
  }
}

}  // namespace

void PhysicsDebugPass::Draw(Scene& scene, const RenderView& view) {
  PhysicsWorld* world = scene.FindSystem<PhysicsWorld>();
  if (!world) return;
  for (const DebugShape& shape : world->DebugShapes()) {
    WireBuilder wire(batch_, textures_.white().id(), ShapeColor(shape));
    AddShape(wire, shape);
  }
  glEnable(GL_BLEND);
  SetAlphaBlending();
  glDisable(GL_DEPTH_TEST);
  batch_.Flush(program_, view.viewProjection);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
