#pragma once

#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/joint_drive.h"

namespace engine {

class Rigidbody;
namespace detail {
struct JointRecord;
class WorldImpl;
}  // namespace detail

// Implemented by components that want to hear that a joint on their object broke. The joint
// is removed from the simulation and destroyed after the call.
class JointBreakListener {
 public:
  virtual ~JointBreakListener() = default;
  virtual void OnJointBreak(float breakForce) = 0;
};

enum class JointKind { Fixed, Hinge, Character };

// The base of the joints. A joint ties the Rigidbody on its own object to `connectedBody`, or to
// the world where there is none (also once the connected body has been freed). The connection
// is made where the two bodies are when the joint is enabled: `anchor` (in the object's space)
// is the joint point, and the connected body keeps that point where it was relative to itself.
// Two bodies joined together do not collide unless `enableCollision` is set. A joint holding
// more than `breakForce` or `breakTorque` (about the anchor) breaks at the end of that step.
class Joint : public Component {
  ENGINE_TYPE(Joint);
  ~Joint() override;

  virtual JointKind kind() const = 0;

  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody* body);
  glm::vec3 anchor() const { return anchor_; }
  void SetAnchor(glm::vec3 anchor);
  glm::vec3 axis() const { return axis_; }
  void SetAxis(glm::vec3 axis);
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float force);
  float breakTorque() const { return breakTorque_; }
  void SetBreakTorque(float torque);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  // What the joint applied to its own body in the last step; zero unless a break limit is set.
  glm::vec3 currentForce() const;
  glm::vec3 currentTorque() const;  // about the anchor
  // Connected in the simulation now.
  bool isConnected() const;

  // The own body's rotation relative to the connected body (or the world) when the joint
  // connected: the pose its drive's identity target holds. The identity while not connected.
  glm::quat restRotation() const;

  // The joint's motor (hinge and character joints; a fixed joint ignores it).
  const JointDrive& drive() const { return drive_; }
  void SetDrive(const JointDrive& drive) { drive_ = drive; }

 protected:
  Joint() = default;
  void OnEnable() override;
  void OnDisable() override;
  // Derived setters call this: the joint is made again, from the bodies' present poses.
  void Changed();
  // Limit setters call this: the joint is made again with the connection it already has.
  void LimitsChanged();
  const detail::JointRecord* record() const { return record_; }

 private:
  friend class detail::WorldImpl;
  Ref<Rigidbody> connectedBody_;
  glm::vec3 anchor_{0.0f};
  glm::vec3 axis_{1.0f, 0.0f, 0.0f};
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();
  bool enableCollision_ = false;
  detail::JointRecord* record_ = nullptr;
  JointDrive drive_;
};
ENGINE_REGISTER(Joint)

}  // namespace engine
