#include "app/Autoplay.h"

#include <string_view>

#include "app/PointerTaps.h"
#include "app/UiElements.h"
#include "core/Controllers.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/CheckPointEnemy.h"
#include "game/GameController.h"
#include "game/Player.h"
#include "game/ui/ButtonStartLevel.h"
#include "game/ui/UICheckPointDestructibleDoor.h"

namespace app {
namespace {

// Below this opacity a person would not see the door overlay yet.
constexpr float kVisibleAlpha = 0.5f;

engine::RectTransform* ReadyScreenButton(const engine::Scene& scene, std::string_view name) {
  for (engine::RectTransform* element : FindActiveElements(scene, name)) {
    const engine::Selectable* button = element->gameObject().GetComponent<engine::Selectable>();
    if (button && button->IsInteractable() && TapReaches(scene, *element)) return element;
  }
  return nullptr;
}

engine::RectTransform* ReadyDoorOverlay(const engine::Scene& scene) {
  for (Game::UI::UICheckPointDestructibleDoor* door :
       scene.FindObjectsOfType<Game::UI::UICheckPointDestructibleDoor>()) {
    engine::RectTransform* element = door->gameObject().GetComponent<engine::RectTransform>();
    if (element && !door->IsHide() &&
        engine::ResolveFadeGroups(door->gameObject()).alpha >= kVisibleAlpha)
      return element;
  }
  return nullptr;
}

engine::RectTransform* ReadyStartButton(const engine::Scene& scene) {
  const Game::GameController* game = BaseCore::Controllers::Game.Get();
  if (!game || !game->IsInitiation) return nullptr;
  for (Game::UI::ButtonStartLevel* start : scene.FindObjectsOfType<Game::UI::ButtonStartLevel>()) {
    engine::RectTransform* element = start->gameObject().GetComponent<engine::RectTransform>();
    if (element && start->isActiveAndEnabled() && TapReaches(scene, *element)) return element;
  }
  return nullptr;
}

}  // namespace

engine::RectTransform* Autoplay::ChooseTarget(engine::Scene& scene) const {
  if (engine::RectTransform* button = ReadyScreenButton(scene, "ButtonContinue")) return button;
  if (engine::RectTransform* button = ReadyScreenButton(scene, "ButtonRestart")) return button;
  if (engine::RectTransform* door = ReadyDoorOverlay(scene)) return door;
  return ReadyStartButton(scene);
}

Game::CheckPointEnemy* Autoplay::EnemyStandHoldingPlayer() const {
  const Game::Player* player = BaseCore::Controllers::Player.Get();
  if (!player) return nullptr;
  auto* stand = dynamic_cast<Game::CheckPointEnemy*>(player->CurrentCheckPoint());
  return stand && stand->AreThereLivingEnemies() ? stand : nullptr;
}

void Autoplay::Feed(engine::Scene& scene) {
  const double now = scene.clock().unscaledTime();

  Game::CheckPointEnemy* stand = EnemyStandHoldingPlayer();
  if (stand && enemyStand_ != stand) {
    ++enemyStandsReached_;
    engine::LogWarning("autoplay: living enemies hold the player at \"" +
                       stand->gameObject().name() + "\"; the bot does not fight them");
  }
  enemyStand_ = stand;

  engine::RectTransform* target = ChooseTarget(scene);
  if (!target) {
    watched_ = nullptr;
    return;
  }
  if (watched_ != &target->gameObject()) {
    watched_ = &target->gameObject();
    watchedSince_ = now;
  }
  const double tolerance = engine::kTimeTolerance;
  if (now + tolerance < watchedSince_ + kReactionSeconds) return;
  if (now + tolerance < lastTap_ + kReactionSeconds) return;
  FeedTap(scene.GetSystem<engine::Input>(), TapPoint(*target));
  ++taps_;
  lastTap_ = now;
  watched_ = nullptr;
}

}  // namespace app
