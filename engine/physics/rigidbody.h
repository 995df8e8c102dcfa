#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/type_registry.h"

namespace engine {

namespace detail {
struct BodyRecord;
class WorldImpl;
}  // namespace detail

// How AddForce and its relatives treat their vector: a force (newtons, over the next step), an
// acceleration (over the next step, whatever the mass), an impulse (at once) or a velocity change
// (at once, whatever the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
ENGINE_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)

// Bits of Rigidbody::constraints(): world axes along which the body may not move or about which
// it may not turn.
struct RigidbodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 1 << 1;
  static constexpr int FreezePositionY = 1 << 2;
  static constexpr int FreezePositionZ = 1 << 3;
  static constexpr int FreezeRotationX = 1 << 4;
  static constexpr int FreezeRotationY = 1 << 5;
  static constexpr int FreezeRotationZ = 1 << 6;
  static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
  static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
  static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

// A simulated body made of the colliders on its object and on children without a body of their
// own. While it is enabled and its object active, the physics world moves it and writes its pose
// to the transform after every step; a transform moved by game code teleports the body before
// the next step. A dynamic body is pushed by gravity, forces and contacts; a kinematic body
// moves only where it is put (transform, MovePosition) and pushes dynamic bodies aside.
class Rigidbody : public Component {
  ENGINE_TYPE(Rigidbody);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  // Linear and angular damping per second: 0 keeps the velocity, 1 takes about 63% of it away
  // each second.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  bool isKinematic() const { return isKinematic_; }
  // Switching to dynamic starts the body at rest.
  void SetIsKinematic(bool isKinematic);
  int constraints() const { return constraints_; }
  void SetConstraints(int constraints);
  // Bodies sharing a nonzero group never touch one another (a ragdoll's own bones); 0, the
  // default, is no group.
  int collisionGroup() const { return collisionGroup_; }
  void SetCollisionGroup(int group);
  // Off: the body still moves but touches nothing (queries still see its colliders).
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detectCollisions);

  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 velocity);
  glm::vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(glm::vec3 angularVelocity);

  // The pose of the body's object as the simulation has it. Setting one teleports the body and
  // its transform at once, keeping the velocity.
  glm::vec3 position() const;
  void SetPosition(glm::vec3 position);
  glm::quat rotation() const;
  void SetRotation(glm::quat rotation);
  // The centre of mass in the object's space. It follows the colliders unless set.
  glm::vec3 centerOfMass() const;
  void SetCenterOfMass(glm::vec3 localCenter);
  void ResetCenterOfMass();
  glm::vec3 worldCenterOfMass() const;
  // Principal moments of inertia; computed from the colliders and the mass unless set.
  glm::vec3 inertiaTensor() const;
  void SetInertiaTensor(glm::vec3 inertia);
  void ResetInertiaTensor();

  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
  // A push away from `explosionPosition` that falls off linearly to nothing at `explosionRadius`
  // (measured to the centre of mass; a radius of 0 pushes at full strength at any distance).
  // `upwardsModifier` moves the point the push comes from that far down, so bodies lift.
  void AddExplosionForce(float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // Where a kinematic body goes in the next step; it moves there with the velocity that takes,
  // so it carries what it touches. A dynamic body is placed there and keeps its velocity.
  void MovePosition(glm::vec3 position);
  void MoveRotation(glm::quat rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::WorldImpl;
  // Mass properties or collision flags changed: the body is rebuilt before it is used again.
  void Rebuild();
  void Place(glm::vec3 position, glm::quat rotation);
  void ApplyForce(glm::vec3 force, glm::vec3 offset, bool atPoint, ForceMode mode);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = RigidbodyConstraints::None;
  bool detectCollisions_ = true;
  int collisionGroup_ = 0;
  bool customCenterOfMass_ = false;
  glm::vec3 centerOfMass_{0.0f};
  bool customInertia_ = false;
  glm::vec3 inertiaTensor_{1.0f};
  // The velocities while the body is out of the simulation.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  detail::BodyRecord* record_ = nullptr;
};
ENGINE_REGISTER(Rigidbody)

}  // namespace engine
