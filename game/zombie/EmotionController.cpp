/*
 * Shows an emotion by putting its texture on the face meshes. A hit shows for a while and then a
 * routine restores the default emotion, whereas death stops that routine and stays.
 */
#include "game/zombie/EmotionController.h"

#include "engine/render/material.h"

namespace Game::Zombie {

using BaseCore::EmotionType;

void EmotionController::Start() {
  Show(_defoultEmotion);
}

// The emotion's number is the index into _textures, so their order must follow the enum. An index
// past the end leaves the meshes alone, though Shown() already reports the new emotion.
void EmotionController::Show(EmotionType emotion) {
  _shown = emotion;
  const auto index = static_cast<size_t>(emotion);
  if (index >= _textures.size()) return;
  for (const auto& mesh : _meshes) {
    if (mesh) mesh->material().SetMainTexture(_textures[index]);
  }
}

void EmotionController::Hit() {
  if (_isDied) return;
  // A second hit restarts the full display time.
  _reset.Stop();
  _reset = StartRoutine(ResetLater());
  Show(EmotionType::Hit);
}

engine::Routine EmotionController::ResetLater() {
  co_await engine::WaitSeconds(_durationEmotion);
  if (!_isDied) Show(_defoultEmotion);
}

void EmotionController::Died() {
  _isDied = true;
  _reset.Stop();
  Show(EmotionType::Death);
}

void EmotionController::TryToAwaken(EmotionType newEmotion) {
  if (_defoultEmotion != EmotionType::Sleepy) return;
  _defoultEmotion = newEmotion;
  Show(_defoultEmotion);
}

}  // namespace Game::Zombie

namespace Game::Zombie {

void EmotionController::Reflect(::engine::TypeBuilder<EmotionController>& type) {
  type.Field("_defoultEmotion", &EmotionController::_defoultEmotion)
      .Field("_durationEmotion", &EmotionController::_durationEmotion)
      .Field("_meshes", &EmotionController::_meshes)
      .Field("_textures", &EmotionController::_textures)
      .Operation("Hit", &EmotionController::Hit)
      .Operation("Died", &EmotionController::Died);
}

}  // namespace Game::Zombie
