#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/audio_source.h"

namespace Game {

// The music: the menu loop on the main screen and in the garage, the level loop while a level
// is played; a won or lost level fades its loop out, leaving the stinger alone. A change of
// screen crossfades the two over `_fadeSeconds` of real time (slow motion does not drag it
// out); a loop faded out stops, so it starts from its beginning the next time. Each source
// plays at the volume authored on it. The music switch silences both through their group.
class MusicController : public engine::Component {
  ENGINE_TYPE(MusicController);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Fade(engine::AudioSource& source, float fullVolume, bool wanted, float step);

  engine::Ref<engine::AudioSource> _menuMusic;
  engine::Ref<engine::AudioSource> _levelMusic;
  float _fadeSeconds = 1.0f;
  float _menuVolume = 1.0f;
  float _levelVolume = 1.0f;
};
ENGINE_REGISTER(MusicController)

}  // namespace Game
