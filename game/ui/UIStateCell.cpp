/*
 * Holds the count and coins of one reward, writes them to two texts, and animates the cell in and
 * its sum out. SetInfo comes first, since Show tests the count it stores. TurnOff then sets the
 * zero scale from which Show grows the cell. MoveTarget is the last step, as it takes the sum out
 * of the cell and leaves it at zero scale.
 */
#include "game/ui/UIStateCell.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace Game::UI {

void UIStateCell::OnDestroy() {
  if (_transform) scene().GetSystem<engine::Tweens>().Kill(_transform->transform());
}

// The reward is shown as given and not multiplied by the count: 3 and 45 read "x3" and "+45".
void UIStateCell::SetInfo(int amountAchievements, int reward) {
  _amountAchievements = amountAchievements;
  _reward = reward;
  if (_textAmountAchievements)
    _textAmountAchievements->SetText("x" + std::to_string(amountAchievements));
  if (_textReward) _textReward->SetText("+" + std::to_string(reward));
}

// The zero count also makes a later Show do nothing until SetInfo is called again.
void UIStateCell::Clear() {
  _amountAchievements = 0;
  _reward = 0;
  if (_textAmountAchievements) _textAmountAchievements->SetText("0");
  if (_textReward) _textReward->SetText("+0");
}

void UIStateCell::Show() {
  if (_amountAchievements <= 0 || !_transform) return;
  gameObject().SetActive(true);
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  tweens.Kill(_transform->transform());
  tweens.Scale(_transform->transform(), 1.0f, kShowDuration).SetEase(engine::Ease::OutBack);
}

void UIStateCell::TurnOff() {
  if (!_transform) return;
  scene().GetSystem<engine::Tweens>().Kill(_transform->transform());
  _transform->transform().SetLocalScale(glm::vec3(0.0f));
}

// The sum leaves the cell for the screen's panel (the cell's grandparent), so it flies over the
// other cells, and keeps its place on screen as it does.
void UIStateCell::MoveTarget(engine::RectTransform& target, float duration,
                             std::function<void()> onArrived) {
  // Without a sum there is no flight, and onArrived is not called.
  if (!_transformSum) return;
  engine::Transform& sum = _transformSum->transform();
  engine::Transform* parent = transform().parent();
  if (parent && parent->parent()) sum.SetParent(parent->parent(), true);
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  tweens.Kill(sum);
  engine::Ref<engine::RectTransform> flying = _transformSum;
  engine::SequenceHandle flight = tweens.Sequence();
  flight.Append(
      tweens.Move(sum, target.transform().position(), duration).SetEase(engine::Ease::InFlash));
  // Joined to the move, so the sum shrinks to 0.2 while it travels and not after it lands.
  flight.Join(tweens.Scale(sum, kFlightScale, duration).SetEase(engine::Ease::InFlash));
  flight.SetTarget(sum);
  // The callback is kept behind a shared pointer, so copies of the completion lambda share one
  // function.
  auto arrived = std::make_shared<std::function<void()>>(std::move(onArrived));
  flight.OnComplete([flying, arrived] {
    if (flying) flying->transform().SetLocalScale(glm::vec3(0.0f));
    // An empty function is allowed here; calling one untested would throw.
    if (*arrived) (*arrived)();
  });
}

}  // namespace Game::UI

namespace Game::UI {

void UIStateCell::Reflect(::engine::TypeBuilder<UIStateCell>& type) {
  type.Field("_transform", &UIStateCell::_transform)
      .Field("_transformSum", &UIStateCell::_transformSum)
      .Field("_textAmountAchievements", &UIStateCell::_textAmountAchievements)
      .Field("_textReward", &UIStateCell::_textReward);
}

}  // namespace Game::UI
