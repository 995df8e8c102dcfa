#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class Transform;
}

namespace EngineHelpers {

// How a pressed button springs back to its size.
enum class ButtonAnimationtype : int32_t { None = 0, Elastic = 1, Back = 2 };
ENGINE_ENUM(ButtonAnimationtype, None, Elastic, Back)

// Press feedback of a button: it shrinks a little while pressed and springs back when the
// pointer lifts or leaves it, whichever comes first. Runs on real time so slow motion does not
// make the buttons sluggish.
class ButtonAnimation : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerExitHandler {
  ENGINE_TYPE(ButtonAnimation);

  ButtonAnimationtype buttonAnimType = ButtonAnimationtype::Elastic;

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
  void OnPointerExit(const engine::PointerEventData& data) override;

  bool isDown() const { return _isDown; }

 protected:
  void Awake() override;

 private:
  void Release();

  bool _isDown = false;
  engine::Ref<engine::Transform> _target;
  engine::TweenHandle _tween;
};
ENGINE_REGISTER(ButtonAnimation)

}  // namespace EngineHelpers
