#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// Places the active children of its element in rows of `columns` cells of `cellSize`, `spacing`
// apart, the rows centred and filled from the top. It arranges them every frame while enabled;
// switch it off to move one child without the others following.
class GridLayoutGroup : public Component {
  ENGINE_TYPE(GridLayoutGroup);

  void Arrange();

 protected:
  void LateUpdate() override { Arrange(); }

 private:
  glm::vec2 cellSize_{100.0f, 100.0f};
  glm::vec2 spacing_{0.0f, 0.0f};
  int columns_ = 1;
};
ENGINE_REGISTER(GridLayoutGroup)

}  // namespace engine
