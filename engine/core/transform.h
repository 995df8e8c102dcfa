#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/math/rotation.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

// Told when the transform it watches moves, turns, scales or is reparented, when one of that
// transform's parents does, and when the transform's object changes layer. A simulation that
// mirrors objects (the physics world) watches them to visit only what game code changed.
// Called from inside the transform's setters: it must only take note, not change transforms.
class TransformWatcher {
 public:
  virtual void TransformChanged() = 0;

 protected:
  ~TransformWatcher() = default;
};

// Position, rotation and scale of an object relative to its parent, and the object's place in
// the hierarchy. Y is up, +Z is forward and +X is right, as in the authored data.
//
// The world position, rotation, scale and matrix are kept once asked for, until the object's
// own pose or parent or that of an ancestor changes: a ragdoll reads its bones' world poses
// many times a frame, and walking the parent chain for each read showed in every fight.
class Transform : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform& root();
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_[index]; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  // A descendant by a path of child names separated by '/', e.g. "Body/Head". Empty when missing.
  Transform* Find(std::string_view path) const;

  // Local pose.
  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  // Writing the pose an object already has keeps what is known of the world poses below it:
  // the canvases and the interface settle their layout every frame.
  void SetLocalPosition(glm::vec3 position) {
    if (SameBits(localPosition_, position)) return;
    localPosition_ = position;
    Moved();
  }
  void SetLocalRotation(glm::quat rotation) {
    rotation = glm::normalize(rotation);
    if (SameBits(localRotation_, rotation)) return;
    localRotation_ = rotation;
    Moved();
  }
  void SetLocalScale(glm::vec3 scale) {
    if (SameBits(localScale_, scale)) return;
    localScale_ = scale;
    Moved();
  }
  glm::vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(glm::vec3 degrees);

  // World pose.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void SetPosition(glm::vec3 position);
  void SetRotation(glm::quat rotation);
  void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
  glm::vec3 eulerAngles() const;  // degrees
  void SetEulerAngles(glm::vec3 degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  // Turns the object so +Z points along `direction`; a zero direction keeps the rotation.
  void SetForward(glm::vec3 direction);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 point) const;
  glm::vec3 InverseTransformPoint(glm::vec3 point) const;
  // Directions are rotated only; vectors are rotated and scaled.
  glm::vec3 TransformDirection(glm::vec3 direction) const { return rotation() * direction; }
  glm::vec3 InverseTransformDirection(glm::vec3 direction) const;
  glm::vec3 TransformVector(glm::vec3 vector) const;
  glm::vec3 InverseTransformVector(glm::vec3 vector) const;

  void Translate(glm::vec3 offset, Space relativeTo = Space::Self);
  void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
  void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
  // Turns +Z toward `target`; looking at its own position keeps the rotation.
  void LookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));

  // A watcher stays until removed; it must be removed before it or the transform goes away.
  void AddWatcher(TransformWatcher& watcher);
  void RemoveWatcher(TransformWatcher& watcher);

 private:
  friend class GameObject;
  friend class Scene;
  Transform(GameObject& owner, std::shared_ptr<void> life)
      : Object(std::move(life)), owner_(&owner) {}
  void DetachFromParent();

  // The world pose kept so far, one bit each.
  enum WorldPart : uint8_t {
    kPosition = 1,
    kRotation = 2,
    kScale = 4,
    kMatrix = 8,
    kInverseRotation = 16
  };
  // Bit for bit, so that writing -0 over 0 or a NaN still counts as a change.
  template <class V>
  static bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
  }
  void Moved() {
    localShape_ = 0;
    if (holdsWorldPose_) ForgetWorldPose();
    if (holdsWatcher_) TellWatchers();
  }
  // Forgets the kept world pose here and below.
  void ForgetWorldPose();
  // Tells the watchers here and below; returns whether any are left there, clearing the marks
  // of branches whose watchers have gone.
  bool TellWatchers();
  // Tells only this transform's watchers (its object's layer changed).
  void TellOwnWatchers();
  void MarkWatchedUpward();
  void Keep(WorldPart part) const;
  // glm::inverse(rotation()), kept with the world pose: every world-space write below divides
  // by the parent's.
  const glm::quat& InverseRotation() const;

  // What the local pose is, worked out when first needed after a change: the parent-space
  // steps below skip what cannot change their result's bits.
  enum LocalShape : uint8_t { kShapeKnown = 1, kUnitScale = 2, kIdentity = 4, kInverseKept = 8 };
  uint8_t Shape() const;
  const glm::quat& InverseLocalRotation() const;
  glm::vec3 ToParentSpace(glm::vec3 point) const;
  glm::vec3 FromParentSpace(glm::vec3 point) const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  mutable glm::mat4 worldMatrix_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::quat worldInverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldPosition_{0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  mutable uint8_t keptParts_ = 0;
  mutable uint8_t localShape_ = 0;
  mutable glm::quat inverseLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // This transform or one below it keeps a world pose, so a change here has to reach down.
  // Every ancestor of a transform that holds one holds one too.
  mutable bool holdsWorldPose_ = false;
  // This transform or one below it has (or recently had) a watcher; every ancestor of a
  // transform with one is marked too.
  bool holdsWatcher_ = false;
  std::vector<TransformWatcher*> watchers_;
};

}  // namespace engine
