/*
 * Forwards a component's requests to its owner's scene. The owner and type pointers are null until
 * GameObject::Attach sets them, so a component's constructor must not call these methods.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

Transform& Component::transform() const {
  return owner_->transform();
}
Scene& Component::scene() const {
  return owner_->scene();
}
Clock& Component::clock() const {
  return owner_->scene().clock();
}
Random& Component::random() const {
  return owner_->scene().random();
}
const TypeInfo& Component::type() const {
  return *type_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Under an inactive object only the flag changes.
  if (!owner_->activeInHierarchy()) return;
  if (enabled)
    owner_->scene().BringUp(*this);
  else
    owner_->scene().BringDown(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // A disabled component can still start a routine: its own enabled flag is not tested, only the
  // object's activity.
  if (!owner_->scene().live() || !owner_->activeInHierarchy() || destroyRequested_) {
    LogError("StartRoutine: \"" + owner_->name() +
             "\" is inactive or destroyed; the routine does not run");
    return {};
  }
  return owner_->scene().routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  owner_->scene().routines().StopAll(*this);
}

}  // namespace engine
