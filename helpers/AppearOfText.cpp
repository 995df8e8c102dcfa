/*
 * Registers the target, end opacity and duration inherited from AppearOfGraphic under this type.
 */
#include "helpers/AppearOfText.h"

namespace EngineHelpers {

void AppearOfText::Reflect(::engine::TypeBuilder<AppearOfText>& type) {
  type.Field("_target", &AppearOfText::_target)
      .Field("_endValue", &AppearOfText::_endValue)
      .Field("_duration", &AppearOfText::_duration);
}

}  // namespace EngineHelpers
