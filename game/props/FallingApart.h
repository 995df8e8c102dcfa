#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace Game {

class ObjectGettingDamage;

// What a fridge, a washing machine and a television do when they break: the prop's own body
// goes, its whole-prop collider is switched off, and each piece, in order, drops loose into
// the level with a light body of its own and its collider on. The pieces get no push: they
// fall and tumble.
void FallApart(ObjectGettingDamage& prop, const engine::Ref<engine::Collider>& collider,
               const std::vector<engine::Ref<engine::Transform>>& pieces);

}  // namespace Game
