/*
 * Blends two music sources by the state of the game. Awake stores the volume set on each source
 * and mutes it; LateUpdate then works out every frame which source is wanted and lets Fade move it
 * one step towards that volume or towards zero. No change event is needed, since the state is read
 * afresh each time.
 */
#include "game/MusicController.h"

#include <algorithm>

#include "core/Controllers.h"
#include "engine/core/clock.h"
#include "game/GameController.h"
#include "game/Player.h"

namespace Game {

void MusicController::Awake() {
  if (engine::AudioSource* menu = _menuMusic.Get()) {
    _menuVolume = menu->volume();
    menu->SetVolume(0.0f);
  }
  if (engine::AudioSource* level = _levelMusic.Get()) {
    _levelVolume = level->volume();
    level->SetVolume(0.0f);
  }
}

void MusicController::LateUpdate() {
  const GameController* game = BaseCore::Controllers::Game.Get();
  const bool inLevel = game && game->State == BaseCore::StateScreen::GamePlay;
  const Player* player = BaseCore::Controllers::Player.Get();
  const bool ended = GameController::IsLevelComplete ||
                     (player && player->State == BaseCore::StatePlayerType::Dead);
  // The share of full volume to move this frame; with no fade time it is 1, so the whole change
  // happens at once.
  const float step = _fadeSeconds > 0.0f ? clock().unscaledDeltaTime() / _fadeSeconds : 1.0f;
  if (engine::AudioSource* menu = _menuMusic.Get()) Fade(*menu, _menuVolume, !inLevel, step);
  if (engine::AudioSource* level = _levelMusic.Get())
    Fade(*level, _levelVolume, inLevel && !ended, step);
}

// The step is scaled by fullVolume, so loud and quiet sources take equally long: at a full volume
// of 0.8 and a step of 0.1 the volume moves by 0.08, clamped at the target.
void MusicController::Fade(engine::AudioSource& source, float fullVolume, bool wanted, float step) {
  if (!source.isActiveAndEnabled()) return;
  if (wanted && !source.isPlaying()) source.Play();
  const float target = wanted ? fullVolume : 0.0f;
  const float moved = source.volume() < target
                          ? std::min(target, source.volume() + step * fullVolume)
                          : std::max(target, source.volume() - step * fullVolume);
  source.SetVolume(moved);
  if (!wanted && moved <= 0.0f && source.isPlaying()) source.Stop();
}

}  // namespace Game

namespace Game {

void MusicController::Reflect(::engine::TypeBuilder<MusicController>& type) {
  type.Field("_menuMusic", &MusicController::_menuMusic)
      .Field("_levelMusic", &MusicController::_levelMusic)
      .Field("_fadeSeconds", &MusicController::_fadeSeconds);
}

}  // namespace Game
