/*
 * Turns what happens to one zombie into sounds on its voice and body sources. LateUpdate compares
 * the health, life and state of the zombie with the values kept from the frame before, and from
 * the differences plays a hit, plays the death cry or starts watching for a landing. Attack and
 * PartTornOff are called when their event happens. Groans need the consent of FightSounds, which
 * the scene's zombies share, and are handed back through EndGroan when cut short. Game time
 * (`time`) schedules groans and fall watches, while unscaled time measures the gaps between sounds
 * and the end of a groan.
 */
#include "game/zombie/EnemySounds.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/audio_clips.h"
#include "game/FightSounds.h"
#include "game/zombie/Enemy.h"

namespace Game::Zombie {

// The five single clips are not marked Required here; CheckSounds reports the ones left empty.
void EnemySounds::Reflect(engine::TypeBuilder<EnemySounds>& type) {
  type.Field("_enemy", &EnemySounds::_enemy)
      .Required()
      .Field("_voice", &EnemySounds::_voice)
      .Required()
      .Field("_body", &EnemySounds::_body)
      .Required()
      .Field("_fallingBody", &EnemySounds::_fallingBody)
      .Required()
      .Field("_groans", &EnemySounds::_groans)
      .Required()
      .Field("_attack", &EnemySounds::_attack)
      .Field("_hit", &EnemySounds::_hit)
      .Field("_death", &EnemySounds::_death)
      .Field("_limbTear", &EnemySounds::_limbTear)
      .Field("_bodyFall", &EnemySounds::_bodyFall)
      .Field("_groanInterval", &EnemySounds::_groanInterval)
      .Field("_groanVolume", &EnemySounds::_groanVolume)
      .Field("_pitchVariation", &EnemySounds::_pitchVariation)
      .Operation("Attack", &EnemySounds::Attack)
      .Check(&EnemySounds::CheckSounds);
}

namespace {

// Pellets of one shot and parts of one tear come as one sound.
constexpr double kHitSecondsApart = 0.12;
constexpr double kTearSecondsApart = 0.15;
// A denied groan asks again this much later.
constexpr float kGroanRetryShortest = 0.5f;
constexpr float kGroanRetryLongest = 1.5f;
// A fall is heard when the hips, having gone down faster than kFallingSpeed, lose most of
// that speed; a body still falling after kFallWatchSeconds makes no sound.
constexpr float kFallingSpeed = 1.2f;
constexpr float kLandedShare = 0.3f;
constexpr double kFallWatchSeconds = 3.0;
// The landing's loudness follows the speed: full from kLoudFallSpeed.
constexpr float kLoudFallSpeed = 4.0f;
constexpr float kQuietestFall = 0.4f;

}  // namespace

// The scopes put the field, and for a groan its index, into the context before Fail is called, so
// a message is tied to the entry it is about.
void EnemySounds::CheckSounds(engine::LoadContext& context) const {
  const auto fail = [&context](const char* field, const std::string& message) {
    engine::LoadContext::Scope scope(context, field);
    context.Fail(message);
  };
  for (size_t i = 0; i < _groans.size(); ++i)
    if (_groans[i].empty()) {
      engine::LoadContext::Scope list(context, "_groans");
      engine::LoadContext::Scope entry(context, i);
      context.Fail("a groan needs a sound clip");
    }
  const std::pair<const char*, const engine::AudioClipRef*> clips[] = {{"_attack", &_attack},
                                                                       {"_hit", &_hit},
                                                                       {"_death", &_death},
                                                                       {"_limbTear", &_limbTear},
                                                                       {"_bodyFall", &_bodyFall}};
  for (const auto& [field, clip] : clips)
    if (clip->empty()) fail(field, "is required but empty: the zombie needs this sound");
  // Written as negated comparisons so that a NaN, which fails every comparison, is rejected too.
  if (!(_groanInterval.x > 0.0f) || !(_groanInterval.y >= _groanInterval.x))
    fail("_groanInterval",
         "the seconds between groans must be above zero, the longest no shorter "
         "than the shortest");
  if (!(_groanVolume >= 0.0f)) fail("_groanVolume", "the groans' volume cannot be negative");
  if (!(_pitchVariation >= 0.0f && _pitchVariation < 1.0f))
    fail("_pitchVariation", "the pitch variation must be from 0 to below 1");
}

EnemySounds* EnemySounds::Of(const Enemy& enemy) {
  return enemy.GetComponent<EnemySounds>();
}

// Takes the first values to compare with. Without them a zombie that starts out dead would cry out
// in its first frame, because _wasAlive begins as true. The first groan is drawn from zero rather
// than from the shortest interval: with the default 3 to 8 seconds it comes anywhere in the first
// 8.
void EnemySounds::Start() {
  if (Enemy* enemy = _enemy.Get()) {
    _wasAlive = enemy->IsAlive();
    _lastHp = enemy->Hp();
    _lastState = enemy->State();
  }
  // Staggered, so the zombies of a stand do not all open their mouths together.
  _nextGroan =
      clock().time() + scene().GetSystem<FightSounds>().dice().Range(0.0f, _groanInterval.y);
}

// FindSystem can give null, in which case there is nowhere to hand the groan back to. Clearing
// _groanEnd keeps a later SilenceVoice from ending the same groan again.
void EnemySounds::OnDisable() {
  if (FightSounds* sounds = scene().FindSystem<FightSounds>()) sounds->EndGroan(this);
  _groanEnd = 0.0;
}

// Does nothing for a missing or inactive source or an empty clip. The callers note their times
// before calling, so a sound skipped here still uses up its gap.
void EnemySounds::Play(engine::AudioSource* source, const engine::AudioClipRef& clip,
                       float volume) {
  if (!source || !source->isActiveAndEnabled() || clip.empty()) return;
  FightSounds& sounds = scene().GetSystem<FightSounds>();
  // Drawn one after the other: the order of a call's arguments is the compiler's choice.
  const float loudness = volume * sounds.Jitter(FightSounds::kVolumeVariation);
  const float pitch = sounds.Jitter(_pitchVariation);
  source->PlayOneShot(clip.name, loudness, pitch);
}

// The mouth makes one sound at a time: a snarl or the death cry cuts the groan short.
void EnemySounds::SilenceVoice() {
  if (engine::AudioSource* voice = _voice.Get()) voice->Stop();
  // Only a groan that is still sounding is handed back early; one past its end had its length
  // announced to TryStartGroan when it began.
  if (clock().unscaledTime() < _groanEnd) scene().GetSystem<FightSounds>().EndGroan(this);
  _groanEnd = 0.0;
}

// A blow that arrives after the zombie has died or left the attacking state makes no sound, and it
// leaves a running groan alone.
void EnemySounds::Attack() {
  const Enemy* enemy = _enemy.Get();
  if (!enemy || !enemy->IsAlive() || enemy->State() != StateEnemyType::Attacking) return;
  SilenceVoice();
  Play(_voice.Get(), _attack, 1.0f);
}

void EnemySounds::PartTornOff() {
  const double now = clock().unscaledTime();
  // The gap counts from the last tear that passed this test, so dropped ones do not extend it: of
  // tears at 0, 0.10 and 0.20 seconds the first and the third are heard.
  if (now - _lastTearSound < kTearSecondsApart) return;
  _lastTearSound = now;
  Play(_body.Get(), _limbTear, 1.0f);
}

void EnemySounds::ScheduleGroan(double from) {
  _nextGroan =
      from + scene().GetSystem<FightSounds>().dice().Range(_groanInterval.x, _groanInterval.y);
}

// Leaving early for want of a usable voice keeps _nextGroan in the past, so the next frame tries
// again.
void EnemySounds::TryGroan(double now) {
  engine::AudioSource* voice = _voice.Get();
  if (_groans.empty() || !voice || !voice->isActiveAndEnabled()) return;
  FightSounds& sounds = scene().GetSystem<FightSounds>();
  const engine::AudioClipRef& groan =
      _groans[static_cast<size_t>(sounds.dice().Range(0, static_cast<int>(_groans.size())))];
  // The pitch is drawn before asking for the groan because it decides how long the clip lasts: 2
  // seconds at pitch 1.08 take about 1.85. The same pitch must then go to PlayOneShot.
  const float pitch = sounds.Jitter(_pitchVariation);
  const float seconds = scene().GetSystem<engine::AudioClips>().Length(groan.name) / pitch;
  const double realNow = clock().unscaledTime();
  if (!sounds.TryStartGroan(this, realNow, seconds)) {
    _nextGroan = now + sounds.dice().Range(kGroanRetryShortest, kGroanRetryLongest);
    return;
  }
  voice->PlayOneShot(groan.name, _groanVolume * sounds.Jitter(FightSounds::kVolumeVariation),
                     pitch);
  _groanEnd = realNow + seconds;
  // Counting starts at the end of the groan: one of 2 seconds begun at 10 is followed, with the
  // default interval, by the next between 15 and 20.
  ScheduleGroan(now + seconds);
}

// Keeps the highest downward speed seen and takes a sharp drop from it as the impact. A body that
// reached 3.0 and now sinks at 0.8 has landed, since 0.8 is below 0.3 * 3.0 = 0.9, and it thuds at
// 3.0 / 4.0 = 0.75 loudness. A rising body has a negative `down` and leaves the peak as it is.
void EnemySounds::WatchLanding(double now) {
  const engine::Rigidbody* body = _fallingBody.Get();
  if (!body || now > _watchFallUntil) return;
  const float down = -body->velocity().y;
  _fallSpeed = std::max(_fallSpeed, down);
  if (_fallSpeed < kFallingSpeed || down > _fallSpeed * kLandedShare) return;
  // Moves the deadline into the past, so one fall thuds once.
  _watchFallUntil = -1e9;
  // The slowest fall that counts, 1.2, would give 0.3 and is raised to 0.4.
  Play(_body.Get(), _bodyFall, std::clamp(_fallSpeed / kLoudFallSpeed, kQuietestFall, 1.0f));
}

void EnemySounds::LateUpdate() {
  const Enemy* enemy = _enemy.Get();
  if (!enemy) return;
  const double now = clock().time();
  const double realNow = clock().unscaledTime();
  if (enemy->Hp() < _lastHp && realNow - _lastHitSound >= kHitSecondsApart) {
    _lastHitSound = realNow;
    Play(_body.Get(), _hit, 1.0f);
  }
  // Updated even when the hit was too close to the last one to be heard, so that loss of health is
  // not played late.
  _lastHp = enemy->Hp();

  const StateEnemyType state = enemy->State();
  const bool died = _wasAlive && !enemy->IsAlive();
  const bool knockedDown = state == StateEnemyType::Falling && _lastState != state;
  if (died) {
    SilenceVoice();
    Play(_voice.Get(), _death, 1.0f);
  }
  // Dying during a knock-down starts the watch afresh, with its full time and the peak speed back
  // at zero.
  if (died || knockedDown) {
    _watchFallUntil = now + kFallWatchSeconds;
    _fallSpeed = 0.0f;
  }
  _wasAlive = enemy->IsAlive();
  _lastState = state;
  // Runs after the watch is set up, so the speed in the very frame of the death already counts.
  WatchLanding(now);

  if (enemy->IsAlive() && enemy->IsActive() && now >= _nextGroan) TryGroan(now);
}

}  // namespace Game::Zombie
