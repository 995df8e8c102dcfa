#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ray.h"
#include "engine/core/scene_system.h"
#include "engine/physics/debug_shape.h"
#include "engine/physics/physics_query.h"

namespace engine {

class Collider;
namespace detail {
class WorldImpl;
}

// The rigid-body world of a scene: `scene.GetSystem<engine::PhysicsWorld>()`.
//
// Each fixed step of the application loop (after the components' FixedUpdate) it pushes
// transforms moved by game code into the simulation, advances it by exactly that step, writes
// the poses of moving bodies back to their transforms, breaks overloaded joints and then sends
// the contact messages from a snapshot, so a message handler may create, move, disable or
// destroy anything.
//
// Contacts. Two colliders report when their layers collide and
//   - for OnCollisionEnter/Stay/Exit: neither is a trigger and at least one belongs to a
//     dynamic (non-kinematic) body;
//   - for OnTriggerEnter/Stay/Exit: at least one is a trigger and at least one belongs to a body,
//     kinematic ones and character controllers included.
// Two static colliders never report, nor does a kinematic body against a static or kinematic
// one. Messages go to every component (enabled or not, unless it is being destroyed) of the
// collider's object and, when the collider is part of a body on another object, of the body's
// object too. Stay is not sent while every body of the pair sleeps. A step's snapshot goes out
// whole, so every Exit follows its Enter. A collider that leaves the world (disabled, its object
// deactivated or destroyed) ends its contacts at once: the other side gets the Exit then (at the
// end of the current dispatch when it happens inside a contact handler), and the leaving side's
// own object gets it too if the object stays active.
//
// Layers. The collision matrix says which of the 32 layers touch; a body's colliders all count
// as the layer of the body's object, queries use each collider's own object's layer.
class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 gravity() const;
  void SetGravity(glm::vec3 gravity);
  // What queries asked with QueryTriggerInteraction::UseGlobal do with triggers (default: hit).
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool hit);

  // The layer collision matrix; every layer collides with every layer at first.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  uint32_t GetLayerCollisionMask(int layer) const;
  void ResetLayerCollisionMatrix();

  // The closest collider on the layers of `layerMask` along the ray, within `maxDistance`.
  // A ray that starts inside a collider does not see it.
  std::optional<RaycastHit> Raycast(
      glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfiniteDistance,
      uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  std::optional<RaycastHit> Raycast(
      const Ray& ray, float maxDistance = kInfiniteDistance,
      uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(
      glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfiniteDistance,
      uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  std::vector<RaycastHit> RaycastAll(
      const Ray& ray, float maxDistance = kInfiniteDistance,
      uint32_t layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider touching or inside the sphere, in the order they joined the world.
  std::vector<Collider*> OverlapSphere(
      glm::vec3 center, float radius, uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same into `results` (cleared first), for callers that query often; returns the count.
  int OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& results,
                    uint32_t layerMask = kAllLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Queries see poses as of the last step plus colliders added since; this pushes transforms
  // moved by game code into the simulation now.
  void SyncTransforms();
  // Every collider in the world as a plain shape, for a debug view.
  std::vector<DebugShape> DebugShapes();
  int64_t stepCount() const;
  // What the Bullet world holds once pending changes are built: collision objects (bodies,
  // static colliders, triggers, controllers) and constraints. Shows that nothing is left behind.
  struct BulletCounts {
    int objects = 0;
    int constraints = 0;
  };
  BulletCounts bulletCounts();

  void OnFixedStep(float step) override;

 private:
  friend class CharacterController;
  friend class Collider;
  friend class HingeJoint;
  friend class Joint;
  friend class Rigidbody;
  detail::WorldImpl& impl() { return *impl_; }

  std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace engine
