/*
 * Registers the type with AppearOfText as its base, adding no fields.
 */
#include "helpers/AppearOfRichText.h"

namespace EngineHelpers {

void AppearOfRichText::Reflect(::engine::TypeBuilder<AppearOfRichText>& type) {
  type.Base<AppearOfText>();
}

}  // namespace EngineHelpers
