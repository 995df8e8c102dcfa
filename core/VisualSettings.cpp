/*
 * Registers the shared materials and both dead-part colours by name; Settings includes them under
 * "Visual".
 */
#include "core/VisualSettings.h"

namespace BaseCore {

void VisualSettings::Reflect(::engine::TypeBuilder<VisualSettings>& type) {
  type.Field("GameMaterials", &VisualSettings::GameMaterials)
      .Field("ColorOfDeadPartsSkin", &VisualSettings::ColorOfDeadPartsSkin)
      .Field("ColorOfDeadPartsBone", &VisualSettings::ColorOfDeadPartsBone);
}

}  // namespace BaseCore
