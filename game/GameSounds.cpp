/*
 * Plays one-shot sounds for game events and menu clicks through one audio source. Handlers
 * subscribed in Awake each pick a clip and pass it to Play, which does nothing for an empty clip
 * or a missing or inactive source. The coin sound also depends on the last known balance, kept
 * between events.
 */
#include "game/GameSounds.h"

#include "core/App.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "game/DestructibleDoor.h"

namespace Game {

// Static, so callers need no reference; silent when no instance exists.
void GameSounds::PlayClick() {
  if (GameSounds* sounds = Instance()) sounds->Play(sounds->_click);
}

void GameSounds::Awake() {
  QorSingleton::Awake();
  BaseCore::Events::MakeDamageDoor.Subscribe(this, &GameSounds::HandlerMakeDamageDoor);
  BaseCore::Events::AmountCoinsChanged.Subscribe(this, &GameSounds::HandlerAmountCoinsChanged);
  BaseCore::Events::PointFinish.Subscribe(this, &GameSounds::HandlerPointFinish);
  BaseCore::Events::PlayerDead.Subscribe(this, &GameSounds::HandlerPlayerDead);
}

void GameSounds::Start() {
  // Records the opening balance, so the first later gain can be recognised.
  if (const BaseCore::PlayerState* state = BaseCore::App::PlayerState())
    _lastCoins = state->AmountCoins();
}

void GameSounds::OnDestroy() {
  BaseCore::Events::MakeDamageDoor.Unsubscribe(this, &GameSounds::HandlerMakeDamageDoor);
  BaseCore::Events::AmountCoinsChanged.Unsubscribe(this, &GameSounds::HandlerAmountCoinsChanged);
  BaseCore::Events::PointFinish.Unsubscribe(this, &GameSounds::HandlerPointFinish);
  BaseCore::Events::PlayerDead.Unsubscribe(this, &GameSounds::HandlerPlayerDead);
  QorSingleton::OnDestroy();
}

void GameSounds::Play(const engine::AudioClipRef& clip) {
  if (clip.empty()) return;
  if (engine::AudioSource* source = _source.Get(); source && source->isActiveAndEnabled())
    source->PlayOneShot(clip.name);
}

void GameSounds::HandlerMakeDamageDoor(DestructibleDoor&) {
  Play(_doorKick);
}

void GameSounds::HandlerAmountCoinsChanged() {
  const BaseCore::PlayerState* state = BaseCore::App::PlayerState();
  if (!state) return;
  const float coins = state->AmountCoins();
  // Only a rise is heard: 100 to 150 plays, 150 to 90 does not. The balance is stored either way,
  // so 90 to 100 plays again. An unset balance is just recorded.
  if (_lastCoins && coins > *_lastCoins) Play(_coins);
  _lastCoins = coins;
}

void GameSounds::HandlerPointFinish() {
  Play(_win);
}

void GameSounds::HandlerPlayerDead() {
  Play(_lose);
}

}  // namespace Game

namespace Game {

void GameSounds::Reflect(::engine::TypeBuilder<GameSounds>& type) {
  type.Field("_source", &GameSounds::_source)
      .Field("_click", &GameSounds::_click)
      .Field("_doorKick", &GameSounds::_doorKick)
      .Field("_coins", &GameSounds::_coins)
      .Field("_win", &GameSounds::_win)
      .Field("_lose", &GameSounds::_lose);
}

}  // namespace Game
