#pragma once

#include <glm/glm.hpp>

#include "core/Event.h"
#include "engine/core/bound_event.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace BaseCore {

// Samples the primary pointer (the mouse, or a phone's first finger) every frame: whether it
// is held, how far it moved horizontally, and the editor-bound events of the first press of the
// run and of every press. Movement is the finger's travel in logical pixels (CSS pixels in the
// browser), so a swipe measures the same on a dense screen.
class MyInput : public engine::Component {
  ENGINE_TYPE(MyInput);

  // Once, at the first press while this component lives.
  engine::BoundEvent OnFirstTouch;
  // At every press.
  engine::BoundEvent OnTouch;
  // The scaled horizontal movement, every frame while the pointer is held (0 in the frame of
  // the press).
  Event<float> OnMouseOffsetX;
  float Sensitive = 0.01f;

  bool IsTouch() const;
  float GetMouseOffsetX() const { return _offset.x * Sensitive; }

 protected:
  void Update() override;

 private:
  glm::vec3 _lastPosition{0.0f};
  // Pointer movement of the last frame, logical pixels.
  glm::vec2 _offset{0.0f};
  bool _hasFirstTap = false;
};
ENGINE_REGISTER(MyInput)

}  // namespace BaseCore
