#pragma once

#include "engine/core/type_registry.h"
#include "engine/ui/text.h"
#include "helpers/AppearOfGraphic.h"

namespace EngineHelpers {

// Fades a text in each time it is enabled.
class AppearOfText : public AppearOfGraphic<engine::Text> {
  ENGINE_TYPE(AppearOfText);
};
ENGINE_REGISTER(AppearOfText)

}  // namespace EngineHelpers
