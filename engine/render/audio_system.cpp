#include "engine/render/audio_system.h"

#include "engine/core/scene.h"
#include "engine/render/audio_source.h"

namespace engine {

void AudioSystem::OnLateUpdate() {
  const float seconds = scene_.clock().unscaledDeltaTime();
  sources_.ForEach([seconds](AudioSource& source) { source.Advance(seconds); });
}

}  // namespace engine
