#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace EngineHelpers {

// Opens web links from buttons: authored click events call OpenHyperlinks with the address.
class Hyperlinks : public engine::Component {
  ENGINE_TYPE(Hyperlinks);

  void OpenHyperlinks(std::string url);
};
ENGINE_REGISTER(Hyperlinks)

}  // namespace EngineHelpers
