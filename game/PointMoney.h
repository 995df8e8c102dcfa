#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace Game {

// The money bag of a level: hidden at creation, popped up when an enemy drops it.
class PointMoney : public engine::Component {
  ENGINE_TYPE(PointMoney);

  void Show();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool _isActiveScript = true;
  engine::Ref<engine::GameObject> _model;
};
ENGINE_REGISTER(PointMoney)

}  // namespace Game
