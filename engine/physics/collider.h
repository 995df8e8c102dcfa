#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

class GameObject;
class Rigidbody;
class Transform;
namespace detail {
struct ColliderRecord;
class WorldImpl;
}  // namespace detail

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size

  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }
  bool Contains(glm::vec3 point) const;
  bool Intersects(const Bounds& other) const;
};

// One point of a contact. The normal points from the other collider toward this one.
struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float separation = 0.0f;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A contact as one side sees it: the other collider, its body, and where they touch. Exit
// messages carry no contact points.
struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body; null for a static collider
  // The other side's velocity minus this side's, as they were before the step that found the
  // contact.
  glm::vec3 relativeVelocity{0.0f};
  // The total impulse the step applied to this side to keep the two apart.
  glm::vec3 impulse{0.0f};
  int contactCount = 0;
  std::array<ContactPoint, kMaxContacts> contactBuffer{};

  std::span<const ContactPoint> contacts() const {
    return {contactBuffer.data(), static_cast<size_t>(contactCount)};
  }
  const ContactPoint& GetContact(int index) const { return contactBuffer[index]; }
  GameObject& gameObject() const;  // of the other collider
  Transform& transform() const;    // of the other collider
};

enum class ColliderShape { Box, Sphere, Capsule, ConvexHull };

// A convex hull in the space of its object, before the object's scale applies: its corners
// around its centre of volume, and its faces.
struct ConvexHull {
  glm::vec3 center{0.0f};
  std::vector<glm::vec3> points;    // relative to `center`
  std::vector<uint32_t> triangles;  // three indices into `points` per face; none for a flat hull
  float volume = 0.0f;
};

// A collider's shape in the space of its object, before the object's scale applies.
struct ColliderGeometry {
  ColliderShape shape = ColliderShape::Box;
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.5f};  // boxes
  float radius = 0.5f;          // spheres and capsules
  float height = 2.0f;          // capsules, end to end, caps included
  int direction = 1;            // capsule axis: 0 X, 1 Y, 2 Z
  // Convex hulls, centred on `center`; null for a hull of nothing, which collides as a point.
  std::shared_ptr<const ConvexHull> hull;
};

// The base of every collider. A collider takes part in the simulation while it is enabled and
// its object is active. It belongs to the nearest enabled Rigidbody on its object or a parent;
// the colliders of one body form one compound body. A collider without a body is static: it
// never moves by itself, but follows its transform when game code moves it.
class Collider : public Component {
  ENGINE_TYPE(Collider);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  // The body this collider is part of, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // The world-space box around the shape, from its current transform.
  Bounds bounds() const;
  virtual ColliderGeometry geometry() const = 0;

 protected:
  Collider() = default;
  void OnEnable() override;
  void OnDisable() override;
  // Derived setters call this after changing the shape.
  void GeometryChanged();

 private:
  friend class detail::WorldImpl;
  detail::ColliderRecord* record_ = nullptr;
  bool isTrigger_ = false;
};
ENGINE_REGISTER(Collider)

}  // namespace engine
