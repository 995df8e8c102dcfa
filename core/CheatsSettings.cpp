/*
 * Registers the three switches with the type builder, the private two included, by their exact
 * member names.
 */
#include "core/CheatsSettings.h"

namespace BaseCore {

void CheatsSettings::Reflect(::engine::TypeBuilder<CheatsSettings>& type) {
  type.Field("IsEnabled", &CheatsSettings::IsEnabled)
      .Field("_needToResetOnStart", &CheatsSettings::_needToResetOnStart)
      .Field("_skipAd", &CheatsSettings::_skipAd);
}

}  // namespace BaseCore
