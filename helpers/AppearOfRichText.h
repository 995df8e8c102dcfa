#pragma once

#include "engine/core/type_registry.h"
#include "helpers/AppearOfText.h"

namespace EngineHelpers {

// Fades a rich text in each time it is enabled. The engine draws the coloured runs of a rich
// text with the text's own opacity, so the plain text fade serves; screens authored with the
// rich-text variant name this type.
class AppearOfRichText : public AppearOfText {
  ENGINE_TYPE(AppearOfRichText);
};
ENGINE_REGISTER(AppearOfRichText)

}  // namespace EngineHelpers
