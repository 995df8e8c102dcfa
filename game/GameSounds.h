#pragma once

#include <optional>

#include "engine/audio/audio_clip_ref.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/audio_source.h"
#include "pool/QorSingleton.h"

namespace Game {

class DestructibleDoor;

// The level flow's sounds, played as one-shots on one audio source: button clicks, a kicked
// door, coins coming in, and the stingers of a won and a lost level. The player's sound switch
// silences them through the source's group.
class GameSounds : public SimplePool::QorSingleton<GameSounds> {
  ENGINE_TYPE(GameSounds);

  // The click of a pressed button; nothing when the scene has no GameSounds.
  static void PlayClick();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Play(const engine::AudioClipRef& clip);
  void HandlerMakeDamageDoor(DestructibleDoor& door);
  void HandlerAmountCoinsChanged();
  void HandlerPointFinish();
  void HandlerPlayerDead();

  engine::Ref<engine::AudioSource> _source;
  engine::AudioClipRef _click;
  engine::AudioClipRef _doorKick;
  engine::AudioClipRef _coins;
  engine::AudioClipRef _win;
  engine::AudioClipRef _lose;
  // The balance last heard of: coins ring when it grows, not when coins are spent.
  std::optional<float> _lastCoins;
};
ENGINE_REGISTER(GameSounds)

}  // namespace Game
