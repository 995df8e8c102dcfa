#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

class Clock;
class Collider;
class GameObject;
class Random;
class Scene;
class Transform;
struct Collision;
struct TypeInfo;

// A piece of behaviour or data on a scene object. The scene calls the lifecycle operations at
// well-defined moments of the frame:
//   Awake        once, when the component first exists on an object active in the hierarchy
//   OnEnable     each time it becomes enabled and active
//   Start        once, at the start of the frame after it first became enabled and active
//   FixedUpdate  every physics step, Update every frame, LateUpdate after all updates
//   OnDisable    each time it stops being enabled and active
//   OnDestroy    once, when it is destroyed, if Awake ran
//   OnApplicationPause(true/false) when the application goes to the background and comes back,
//   OnApplicationQuit when the application ends.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Clock& clock() const;
  Random& random() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }
  bool destroyRequested() const { return destroyRequested_; }

  // The registered type of this component (name, fields, operations).
  const TypeInfo& type() const;
  // The contact messages its type handles (ContactMessage bits of reflection.h).
  uint8_t contactMessages() const { return contactMessages_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Routines run while the object is active; deactivating or destroying it drops them.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
  void StopAllRoutines();

  // Contacts, delivered by the physics world after its step, to the components whose type
  // overrides the message.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Whether LateUpdate also runs while a platform overlay covers the game: the overlay's own
  // components (the card that draws it) do, the game's do not.
  virtual bool UpdatesWhenCovered() const { return false; }

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint8_t contactMessages_ = 0;  // the type's, kept here for the contact dispatch
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyRequested_ = false;
  // Places in the scene's lists of live components: all of them, then one list per frame
  // phase; -1 when not in that list.
  int listSlots_[4] = {-1, -1, -1, -1};
};

}  // namespace engine
