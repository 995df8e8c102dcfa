/*
 * Runs the pop-up as a scale tween tied to the model's transform, which is also the key for
 * stopping it.
 */
#include "game/PopUpScale.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace Game {

namespace {
constexpr float kPopUpSeconds = 1.0f;
}

void PopUpScale(engine::GameObject& model) {
  engine::Tweens& tweens = model.scene().GetSystem<engine::Tweens>();
  engine::Transform& transform = model.transform();
  // The old tween goes first, or it would fight the new one over the scale.
  tweens.Kill(transform);
  transform.SetLocalScale(glm::vec3(0.0f));
  model.SetActive(true);
  tweens.Scale(transform, 1.0f, kPopUpSeconds).SetEase(engine::Ease::OutBack);
}

void StopPopUpScale(engine::GameObject& model) {
  model.scene().GetSystem<engine::Tweens>().Kill(model.transform());
}

}  // namespace Game
