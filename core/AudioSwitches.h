#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace BaseCore {

// Holds the engine's audio to the player's switches: sound effects follow
// `SystemSettings.IsSounds`, music follows `SystemSettings.IsMusic`. Read every frame, so
// every way a switch changes (the settings menu, a load, a reset) is heard at once.
class AudioSwitches : public engine::Component {
  ENGINE_TYPE(AudioSwitches) {}

 protected:
  // Before anything plays in the frame (music starts in LateUpdate) and after anything that
  // switched.
  void Update() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
};
ENGINE_REGISTER(AudioSwitches)

}  // namespace BaseCore
