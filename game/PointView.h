#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace Game {

// The point the player faces while walking away from the checkpoint that owns this view.
class PointView : public engine::Component {
  ENGINE_TYPE(PointView);

  engine::Ref<engine::Transform> Root;
};
ENGINE_REGISTER(PointView)

}  // namespace Game
