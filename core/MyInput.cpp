/*
 * Turns the engine's pointer state into press events and a scaled horizontal movement once per
 * frame. The press is handled before the movement, because it sets the position that movement is
 * measured from.
 */
#include "core/MyInput.h"

#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"

namespace BaseCore {

bool MyInput::IsTouch() const {
  return scene().GetSystem<engine::Input>().GetMouseButton();
}

void MyInput::Update() {
  const engine::Input& input = scene().GetSystem<engine::Input>();
  const glm::vec3 position(input.mousePosition(), 0.0f);
  if (input.GetMouseButtonDown()) {
    if (!_hasFirstTap) OnFirstTouch.Invoke();
    _hasFirstTap = true;
    OnTouch.Invoke();
    _lastPosition = position;
  }
  if (input.GetMouseButton()) {
    const float pixelsPerPoint = scene().GetSystem<engine::Screen>().pixelsPerPoint();
    // A 30-pixel move at 3 pixels per point gives 10, which the default Sensitive turns into 0.1.
    _offset = (glm::vec2(position) - glm::vec2(_lastPosition)) / pixelsPerPoint;
    OnMouseOffsetX(Sensitive * _offset.x);
    _lastPosition = position;
  }
  // Otherwise GetMouseOffsetX would keep returning the last movement after release.
  if (input.GetMouseButtonUp()) _offset = glm::vec2(0.0f);
}

}  // namespace BaseCore

namespace BaseCore {

void MyInput::Reflect(::engine::TypeBuilder<MyInput>& type) {
  type.Field("OnFirstTouch", &MyInput::OnFirstTouch)
      .Field("OnTouch", &MyInput::OnTouch)
      .Field("Sensitive", &MyInput::Sensitive);
}

}  // namespace BaseCore
