/*
 * Plays a prop's break sound with a slight random change of volume and pitch, dropping repeats
 * that come too soon. Props call the static PlayOn with themselves, and it forwards to the
 * BreakSound on the same object; the authored values are checked at load.
 */
#include "game/props/BreakSound.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/FightSounds.h"

namespace Game {

void BreakSound::Reflect(::engine::TypeBuilder<BreakSound>& type) {
  type.Field("_source", &BreakSound::_source)
      .Required()
      .Field("_clip", &BreakSound::_clip)
      .Field("_pitch", &BreakSound::_pitch)
      .Field("_pitchVariation", &BreakSound::_pitchVariation)
      .Field("_secondsApart", &BreakSound::_secondsApart)
      .Check(&BreakSound::CheckClip);
}

void BreakSound::CheckClip(engine::LoadContext& context) const {
  if (_clip.empty()) {
    engine::LoadContext::Scope field(context, "_clip");
    context.Fail("a breaking prop needs the sound of its material");
  }
  // Written as a negated comparison so that NaN fails too; the variation check below does the
  // same.
  if (!(_pitch > 0.0f)) {
    engine::LoadContext::Scope field(context, "_pitch");
    context.Fail("the pitch must be above zero, found " + std::to_string(_pitch));
  }
  if (!(_pitchVariation >= 0.0f && _pitchVariation < 1.0f)) {
    engine::LoadContext::Scope field(context, "_pitchVariation");
    context.Fail("the pitch variation must be from 0 to below 1, found " +
                 std::to_string(_pitchVariation));
  }
}

void BreakSound::PlayOn(const engine::Component& part) {
  if (BreakSound* sound = part.gameObject().GetComponent<BreakSound>()) sound->Play();
}

void BreakSound::Play() {
  engine::AudioSource* source = _source.Get();
  if (!source || !source->isActiveAndEnabled()) return;
  const double now = clock().unscaledTime();
  // With the default 0.1, hits at 0, 0.05 and 0.12 seconds sound at 0 and 0.12: a dropped hit does
  // not restart the wait. The far negative start value lets the first hit through.
  if (now - _lastPlayed < _secondsApart) return;
  _lastPlayed = now;
  FightSounds& sounds = scene().GetSystem<FightSounds>();
  const float volume = sounds.Jitter(FightSounds::kVolumeVariation);
  const float pitch = _pitch * sounds.Jitter(_pitchVariation);
  source->PlayOneShotDetached(_clip.name, volume, pitch);
}

}  // namespace Game
