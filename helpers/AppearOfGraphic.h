#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

namespace EngineHelpers {

// The shared body of the appear-fades: every time the component is enabled its graphic starts
// transparent in the colour it had at creation and fades in to `_endValue`. G is the engine
// graphic type the authored `_target` names; unset, the graphic on the same object is used.
template <class G>
class AppearOfGraphic : public engine::Component {
 protected:
  void Awake() override {
    if (!_target) _target = gameObject().template GetComponent<G>();
    if (G* target = _target.Get()) _defaultColor = target->color();
  }

  void OnEnable() override {
    G* target = _target.Get();
    if (!target) return;
    scene().template GetSystem<engine::Tweens>().Kill(*target);
    target->SetColor(_defaultColor.WithAlpha(0.0f));
    engine::FadeTo(*target, _endValue, _duration);
  }

  engine::Ref<G> _target;
  float _endValue = 1.0f;
  float _duration = 1.5f;
  engine::Color _defaultColor;
};

}  // namespace EngineHelpers
