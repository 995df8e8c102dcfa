/*
 * Plays the short life of an achievement picture: it grows from nothing past its full size,
 * settles back, and is carried along a spline by its mover. Initiation starts it all, and Die
 * destroys the object.
 */
#include "game/UIAchievement.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace Game {

void UIAchievement::Initiation(const std::string& sprite, engine::BezierSpline* spline) {
  if (_image) _image->SetSprite(sprite);
  engine::Transform& body = transform();
  body.SetLocalScale(glm::vec3(0.0f));
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  // The settle tween is created only when the pop completes, so the two never scale the body at
  // once.
  tweens.Scale(body, kPopScale, kPopDuration).SetEase(engine::Ease::OutBack).OnComplete([this] {
    scene()
        .GetSystem<engine::Tweens>()
        .Scale(transform(), 1.0f, kSettleDuration)
        .SetEase(engine::Ease::OutBack);
  });
  _mover->Initiation(spline);
  _mover->StartMove(kMoveDelay);
}

void UIAchievement::Die() {
  scene().Destroy(gameObject());
}

void UIAchievement::OnDestroy() {
  // The completion callback holds a bare this, so it must not outlive the component.
  scene().GetSystem<engine::Tweens>().Kill(transform());
}

}  // namespace Game

namespace Game {

void UIAchievement::Reflect(::engine::TypeBuilder<UIAchievement>& type) {
  type.Field("_rectTransform", &UIAchievement::_rectTransform)
      .Field("_image", &UIAchievement::_image)
      .Field("_mover", &UIAchievement::_mover)
      .Required()
      .Operation("Die", &UIAchievement::Die);
}

}  // namespace Game
