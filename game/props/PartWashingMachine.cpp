/*
 * Swaps the part's working object for its broken one in two steps: the hit marks the part and
 * plays the sound at once, and a routine does the swap and raises OnDestroyPart at the end of the
 * frame.
 */
#include "game/props/PartWashingMachine.h"

#include "engine/core/transform.h"
#include "game/props/BreakSound.h"
#include "game/props/PropPieces.h"

namespace Game {

void PartWashingMachine::TakeDamage(float /*damage*/, glm::vec3 /*direction*/) {
  if (_isDestroy) return;
  // Set now rather than in the routine, so a second hit in the same frame cannot start a second
  // swap.
  _isDestroy = true;
  BreakSound::PlayOn(*this);
  StartRoutine(BreakAtEndOfFrame());
}

engine::Routine PartWashingMachine::BreakAtEndOfFrame() {
  co_await engine::EndOfFrame();
  if (_serviceable) _serviceable->SetActive(false);
  if (engine::GameObject* broken = _notFunctional.Get()) {
    broken->SetActive(true);
    broken->transform().SetParent(LevelRuntime(), true);
  }
  OnDestroyPart.Invoke();
}

}  // namespace Game

namespace Game {

void PartWashingMachine::Reflect(::engine::TypeBuilder<PartWashingMachine>& type) {
  type.Base<ObjectGettingDamage>()
      .Field("_serviceable", &PartWashingMachine::_serviceable)
      .Field("_notFunctional", &PartWashingMachine::_notFunctional)
      .Field("OnDestroyPart", &PartWashingMachine::OnDestroyPart);
}

}  // namespace Game
