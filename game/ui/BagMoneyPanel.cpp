/*
 * Keeps the panel's running coin total, where each reward is added, written to the label and
 * marked by a punch on the bag and the sum. Both punches go through one helper that restarts them,
 * so rewards landing in quick succession don't stack scales. Missing widgets are skipped, while
 * the total still counts.
 */
#include "game/ui/BagMoneyPanel.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/tween/tweens.h"

namespace Game::UI {

namespace {

void Shake(engine::Tweens& tweens, engine::Ref<engine::RectTransform> element, glm::vec3 punch,
           float duration, int vibrato) {
  if (!element) return;
  engine::Transform& transform = element->transform();
  // The old punch goes first and the scale returns to 1, otherwise a new punch would start from a
  // half-stretched size.
  tweens.Kill(transform);
  transform.SetLocalScale(glm::vec3(1.0f));
  // The callback holds its own reference and checks it again, since the element may be gone when
  // the punch ends.
  tweens.PunchScale(transform, punch, duration, vibrato, 1.0f).OnComplete([element] {
    if (element) element->transform().SetLocalScale(glm::vec3(1.0f));
  });
}

}  // namespace

void BagMoneyPanel::OnDestroy() {
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  if (_imageBagMoney) tweens.Kill(_imageBagMoney->transform());
  if (_rootSum) tweens.Kill(_rootSum->transform());
}

void BagMoneyPanel::IncreaseCounter(int value) {
  _coins += value;
  if (_textCoins) _textCoins->SetText(std::to_string(_coins));
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  Shake(tweens, _imageBagMoney, {0.1f, 0.1f, 1.0f}, 0.9f, 2);
  Shake(tweens, _rootSum, {0.25f, 0.25f, 1.0f}, 0.3f, 4);
}

}  // namespace Game::UI

namespace Game::UI {

void BagMoneyPanel::Reflect(::engine::TypeBuilder<BagMoneyPanel>& type) {
  type.Field("_imageBagMoney", &BagMoneyPanel::_imageBagMoney)
      .Field("_rootSum", &BagMoneyPanel::_rootSum)
      .Field("_textCoins", &BagMoneyPanel::_textCoins);
}

}  // namespace Game::UI
