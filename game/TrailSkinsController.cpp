/*
 * Runs an endless routine, started on enabling, that waits, hides all the trail skins and shows
 * one picked at random.
 */
#include "game/TrailSkinsController.h"

#include "engine/math/random.h"

namespace Game {

void TrailSkinsController::OnEnable() {
  StartRoutine(SwapSkins());
}

engine::Routine TrailSkinsController::SwapSkins() {
  for (;;) {
    // Waiting comes first, so the authored look stays for one full duration.
    co_await engine::WaitSeconds(_duration);
    for (const auto& skin : _skins)
      if (skin) skin->SetActive(false);
    // Nothing to draw from; the loop still returns to the wait.
    if (_skins.empty()) continue;
    const int chosen = random().Range(0, static_cast<int>(_skins.size()));
    if (engine::GameObject* skin = _skins[static_cast<size_t>(chosen)].Get()) skin->SetActive(true);
  }
}

}  // namespace Game

namespace Game {

void TrailSkinsController::Reflect(::engine::TypeBuilder<TrailSkinsController>& type) {
  type.Field("_duration", &TrailSkinsController::_duration)
      .Field("_skins", &TrailSkinsController::_skins);
}

}  // namespace Game
