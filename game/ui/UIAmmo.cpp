/*
 * Drives an ammunition counter from two events: the game type switches the root object on or off,
 * and the bullet count rewrites the text. Initiation and Start each add one subscription, and
 * OnDestroy drops both.
 */
#include "game/ui/UIAmmo.h"

#include <algorithm>
#include <string>

#include "core/Events.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"

namespace Game::UI {

using BaseCore::Events;

void UIAmmo::Start() {
  Events::GameTypeChanged.Subscribe(this, &UIAmmo::HandlerGameTypeChanged);
}

void UIAmmo::Initiation() {
  Events::AmountBulletsHasChanged.Subscribe(this, &UIAmmo::HandlerAmountBulletsHasChanged);
}

void UIAmmo::OnDestroy() {
  Events::GameTypeChanged.Unsubscribe(this, &UIAmmo::HandlerGameTypeChanged);
  Events::AmountBulletsHasChanged.Unsubscribe(this, &UIAmmo::HandlerAmountBulletsHasChanged);
  if (_canvasGroup) scene().GetSystem<engine::Tweens>().Kill(*_canvasGroup);
}

void UIAmmo::HandlerGameTypeChanged(BaseCore::GameType gameType) {
  if (_rtRoot) _rtRoot->gameObject().SetActive(gameType == BaseCore::GameType::Shooting);
}

// Does not look at the game type, so the text is kept up to date even while the root is switched
// off.
void UIAmmo::HandlerAmountBulletsHasChanged(int value, int maxValue) {
  if (!_textCounter) return;
  // A negative count is shown as zero: -1 of 6 gives "0/6".
  _textCounter->SetText(std::to_string(std::max(value, 0)) + "/" + std::to_string(maxValue));
}

}  // namespace Game::UI

namespace Game::UI {

void UIAmmo::Reflect(::engine::TypeBuilder<UIAmmo>& type) {
  type.Field("_rtRoot", &UIAmmo::_rtRoot)
      .Field("_canvasGroup", &UIAmmo::_canvasGroup)
      .Field("_textCounter", &UIAmmo::_textCounter);
}

}  // namespace Game::UI
