#pragma once

#include "engine/core/type_registry.h"

namespace BaseCore {

// Development switches. Each one counts only while the master switch is on, so a build can
// carry them authored and still behave as shipped.
class CheatsSettings {
  ENGINE_TYPE(CheatsSettings);

  bool IsEnabled = false;

  // Every start is a first start.
  bool NeedToResetOnStart() const { return IsEnabled && _needToResetOnStart; }
  // Advertisements are skipped; rewards are granted without one.
  bool SkipAd() const { return IsEnabled && _skipAd; }

 private:
  bool _needToResetOnStart = false;
  bool _skipAd = false;
};

}  // namespace BaseCore
