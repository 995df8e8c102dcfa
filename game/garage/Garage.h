#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::Garage {

// The garage scene part created from its template at start-up. Its upgrade screen comes with the
// garage.
class Garage : public engine::Component {
  ENGINE_TYPE(Garage) {}
};
ENGINE_REGISTER(Garage)

}  // namespace Game::Garage
