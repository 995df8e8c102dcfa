/*
 * Writes the caption of the level being created. It subscribes in Start, rewrites the text at each
 * level creation event and unsubscribes in OnDestroy.
 */
#include "game/ui/UICurrentLevel.h"

#include <string>

#include "core/Controllers.h"
#include "core/Events.h"
#include "game/GameController.h"

namespace Game::UI {

using BaseCore::Events;

void UICurrentLevel::Start() {
  // Leaves the caption blank until the first event arrives.
  if (text) text->SetText("");
  Events::BeginOfLevelCreation.Subscribe(this, &UICurrentLevel::HandlerBeginOfLevelCreation);
}

void UICurrentLevel::OnDestroy() {
  Events::BeginOfLevelCreation.Unsubscribe(this, &UICurrentLevel::HandlerBeginOfLevelCreation);
}

void UICurrentLevel::HandlerBeginOfLevelCreation(int level) {
  if (!text) return;
  const GameController* game = BaseCore::Controllers::Game.Get();
  // The event's level is zero-based, so 2 gives "关卡 3". The bonus flag is read here, so it must be
  // set before the event is raised.
  text->SetText(game && game->IsLoadedBonusLevel ? "BONUS LEVEL"
                                                 : "关卡 " + std::to_string(level + 1));
}

}  // namespace Game::UI

namespace Game::UI {

void UICurrentLevel::Reflect(::engine::TypeBuilder<UICurrentLevel>& type) {
  type.Field("text", &UICurrentLevel::text);
}

}  // namespace Game::UI
