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

bool IsReadyScreenButton(const engine::Scene& scene, const engine::RectTransform& element) {
  const engine::Selectable* button = element.gameObject().GetComponent<engine::Selectable>();
  return button && button->IsInteractable() && TapReaches(scene, element);
}

bool IsReadyDoorOverlay(const engine::RectTransform& element) {
  const auto* door = element.gameObject().GetComponent<Game::UI::UICheckPointDestructibleDoor>();
  return door && !door->IsHide() &&
         engine::ResolveFadeGroups(element.gameObject()).alpha >= kVisibleAlpha;
}

bool IsReadyStartButton(const engine::Scene& scene, const engine::RectTransform& element) {
  const auto* start = element.gameObject().GetComponent<Game::UI::ButtonStartLevel>();
  if (!start || !start->isActiveAndEnabled()) return false;
  const Game::GameController* game = BaseCore::Controllers::Game.Get();
  return game && game->IsInitiation && TapReaches(scene, element);
}

// What the bot would tap, most wanted first.
enum class Want { Continue, Restart, Door, Start, Nothing };

Want Classify(const engine::Scene& scene, const engine::RectTransform& element) {
  const std::string& name = element.gameObject().name();
  if (name == "ButtonContinue")
    return IsReadyScreenButton(scene, element) ? Want::Continue : Want::Nothing;
  if (name == "ButtonRestart")
    return IsReadyScreenButton(scene, element) ? Want::Restart : Want::Nothing;
  if (IsReadyDoorOverlay(element)) return Want::Door;
  if (IsReadyStartButton(scene, element)) return Want::Start;
  return Want::Nothing;
}

}  // namespace

engine::RectTransform* Autoplay::ChooseTarget(engine::Scene& scene) const {
  engine::RectTransform* best = nullptr;
  Want bestWant = Want::Nothing;
  for (engine::RectTransform* element : ActiveUIElements(scene)) {
    const Want want = Classify(scene, *element);
    if (want >= bestWant) continue;
    best = element;
    bestWant = want;
  }
  return best;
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
