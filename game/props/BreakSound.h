#pragma once

#include "engine/audio/audio_clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/audio_source.h"

namespace Game {

// The sound of a prop breaking, by what it is made of (wood, glass, metal), or of an explosive
// going off. It plays from the prop's spatial source and rings out where it started even when
// the prop goes at once (a barrel blows itself up). Hits closer together than `_secondsApart`
// (the pellets of one shotgun shot) make one sound.
class BreakSound : public engine::Component {
  ENGINE_TYPE(BreakSound);

  // The sound of the object `part` sits on; nothing when it has none.
  static void PlayOn(const engine::Component& part);
  void Play();

 private:
  void CheckClip(engine::LoadContext& context) const;

  engine::Ref<engine::AudioSource> _source;
  engine::AudioClipRef _clip;
  // A deep wave is a blast played slow.
  float _pitch = 1.0f;
  float _pitchVariation = 0.06f;
  float _secondsApart = 0.1f;

  double _lastPlayed = -1e9;
};
ENGINE_REGISTER(BreakSound)

}  // namespace Game
