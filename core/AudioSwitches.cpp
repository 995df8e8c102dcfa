/*
 * Passes the two player switches to the audio system as mute flags, inverted because a switch
 * means "on".
 */
#include "core/AudioSwitches.h"

#include "core/App.h"
#include "core/SystemSettings.h"
#include "engine/core/scene.h"
#include "engine/render/audio_system.h"

namespace BaseCore {

void AudioSwitches::Apply() {
  const SystemSettings* system = App::SystemSettings();
  // Without settings both groups keep the mute state they had.
  if (!system) return;
  engine::AudioSystem& audio = scene().GetSystem<engine::AudioSystem>();
  audio.SetGroupMuted(engine::AudioGroup::Effects, !system->IsSounds);
  audio.SetGroupMuted(engine::AudioGroup::Music, !system->IsMusic);
}

}  // namespace BaseCore
