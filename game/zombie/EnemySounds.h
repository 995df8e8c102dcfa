#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/audio_source.h"
#include "game/zombie/StateEnemyType.h"

namespace Game::Zombie {

class Enemy;

// What a zombie sounds like. Its voice groans now and then while it is alive and in the fight
// (never more than a few zombies at once), snarls at each blow of its attack and cries out when
// it dies; its body grunts when hit, rips when a part is torn off and thuds when it lands after
// dying or being knocked down. Voice and body are two spatial sources on the ragdoll, so the
// sounds come from where the body is.
//
// It watches its zombie each frame for hits, the death and the knock-downs; the attack's blow
// and the torn parts tell it themselves.
class EnemySounds : public engine::Component {
  ENGINE_TYPE(EnemySounds);

  // The sounds of `enemy`; null when it has none.
  static EnemySounds* Of(const Enemy& enemy);

  // The blow of the attack clip.
  void Attack();
  void PartTornOff();

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void CheckSounds(engine::LoadContext& context) const;
  void Play(engine::AudioSource* source, const engine::AudioClipRef& clip, float volume);
  void SilenceVoice();
  void TryGroan(double now);
  void ScheduleGroan(double from);
  void WatchLanding(double now);

  engine::Ref<Enemy> _enemy;
  engine::Ref<engine::AudioSource> _voice;
  engine::Ref<engine::AudioSource> _body;
  // The body whose landing thuds: the hips.
  engine::Ref<engine::Rigidbody> _fallingBody;
  std::vector<engine::AudioClipRef> _groans;
  engine::AudioClipRef _attack;
  engine::AudioClipRef _hit;
  engine::AudioClipRef _death;
  engine::AudioClipRef _limbTear;
  engine::AudioClipRef _bodyFall;
  // Seconds of game time from the end of one groan to the next: from x to y.
  glm::vec2 _groanInterval{3.0f, 8.0f};
  float _groanVolume = 0.7f;
  float _pitchVariation = 0.08f;

  bool _wasAlive = true;
  float _lastHp = 0.0f;
  StateEnemyType _lastState = StateEnemyType::Default;
  double _nextGroan = 0.0;
  // The real time the groan sounding now ends.
  double _groanEnd = 0.0;
  double _lastHitSound = -1e9;
  double _lastTearSound = -1e9;
  // While a fall is watched: until when, and the fastest the body went down.
  double _watchFallUntil = -1e9;
  float _fallSpeed = 0.0f;
};
ENGINE_REGISTER(EnemySounds)

}  // namespace Game::Zombie
