#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "game/DamageFromMelee.h"
#include "game/SwordData.h"
#include "helpers/Timer.h"

namespace engine {
class Camera;
}

namespace Game {

namespace Zombie {
class Limb;
}

// The blade of melee levels. A press puts it under the finger; then it follows the finger through
// two smoothed screen points (see SwordData) and cuts what it touches during a fast swipe: props
// take the blow every time, a zombie limb once per short cool-down, pushed through its ragdoll
// muscle.
class MeleeCombatController : public engine::Component {
  // Reflected in the .cpp: the limb type is only declared here.
  ENGINE_TYPE(MeleeCombatController);

  // A swipe must move faster than this, in pixels per second, to deal damage: the same feel at
  // any frame rate (ten pixels a frame at 60 frames a second).
  static constexpr float kFastSwipe = 600.0f;
  // Pixels per second the blade keeps sweeping after release with AddSwipe.
  static constexpr float kSwipeAfterRelease = 9000.0f;
  static constexpr float kMaxSmoothSpeed = 10000.0f;
  static constexpr float kPropDamage = 100.0f;
  static constexpr float kLimbCoolDown = 0.1f;
  static constexpr float kSameLimbBlock = 0.1f;
  static constexpr float kContactOffset = 9.0f;
  static constexpr float kForcePerOffset = 10.0f;
  static constexpr float kMuscleUnpin = 10.0f;
  static constexpr float kMuscleForceScale = 100.0f;
  static constexpr float kShakeDecay = 0.001f;
  static constexpr float kShakeIntensity = 0.03f;
  static constexpr float kPunchEffectLife = 3.0f;
  static constexpr float kHitEffectLife = 2.0f;

  // A current level of the melee kind that is not complete yet.
  bool IsActive() const;
  // A level restart: the limb cool-down is over.
  void ResetState() { _isMakeDamage = false; }
  void SetCollidersEnabled(bool value);

  // The blade touched `touched` at `contact`: props take a fast blow every time, a living limb
  // once per cool-down.
  void BladeTouched(engine::GameObject& touched, glm::vec3 contact);

  SwordData& Data() { return _swordData; }
  const SwordData& Data() const { return _swordData; }
  glm::vec2 NearPoint() const { return _pos2D_near; }
  glm::vec2 FarPoint() const { return _pos2D_far; }
  glm::vec2 LastMouseDelta() const { return _lastMouseDelta; }
  // How fast the blade's point is being swiped, pixels per second.
  float SwipeSpeed() const { return _swipeSpeed; }
  bool IsFastSwipe() const { return _swipeSpeed > kFastSwipe; }
  bool IsMakeDamage() const { return _isMakeDamage; }
  bool WaitForFirstInput() const { return _waitForFirstInput; }
  float CurrentAngle() const { return _currentAngle; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  // A blade resting in a limb cuts it as soon as the swipe gets fast.
  void OnCollisionStay(const engine::Collision& collision) override;

 private:
  void GameTypeChanged(BaseCore::GameType gameType);
  glm::vec2 GetMouseDelta();
  glm::vec3 UpdatePos(glm::vec2& target, glm::vec2& current, float depth, float factor,
                      float followSpeed, glm::vec2& velocity, glm::vec2 movement, glm::vec3 offset,
                      bool reposition);
  // Whether this frame's press puts the blade under the finger.
  bool RepositionsNow(bool isFirstInput) const;
  void RollStep();
  void BackToOrigin(float deltaTime);
  void HitProp(engine::GameObject& touched, glm::vec3 contact, bool fast);
  void TouchLimb(engine::GameObject& touched, glm::vec3 contact, bool fast);
  void HitLimb(Zombie::Limb& limb, glm::vec3 contact);
  void PunchEffect(glm::vec3 contact);
  void HitEffect(glm::vec3 contact);
  engine::Routine LimbCoolDown();

  int _layerMask = 0;
  SwordData _swordData;
  engine::Ref<engine::Transform> _pointContact;
  engine::Ref<engine::Transform> _transform;
  engine::Ref<engine::Transform> _mesh;
  engine::Ref<engine::Transform> _rootTrail;
  std::vector<engine::Ref<engine::Collider>> _colliders;
  std::vector<engine::Ref<engine::GameObject>> _psHitZombie;
  std::vector<engine::Ref<engine::GameObject>> _psPunchEfects;
  glm::vec2 _startMouseOffset{0.0f};
  glm::vec3 _startPosLocal{0.0f};
  glm::quat _startRotationLocal{1.0f, 0.0f, 0.0f, 0.0f};
  bool _wasControlling = false;
  bool _lastMousePosValid = false;
  glm::vec2 _lastMousePos{0.0f};
  glm::vec2 _lastMouseDeltaGreaterZero{0.0f};
  bool _waitForFirstInput = true;
  glm::vec2 _pos2D_near{0.0f};
  glm::vec2 _pos2D_near_target{0.0f};
  glm::vec2 _pos2D_far{0.0f};
  glm::vec2 _pos2D_far_target{0.0f};
  glm::vec2 _smoothVelocity_near{0.0f};
  glm::vec2 _smoothVelocity_far{0.0f};
  float _targetAngle = 0.0f;
  float _currentAngle = 0.0f;
  float _angleVelocity = 0.0f;
  glm::vec2 _direction{0.0f};
  DamageFromMelee _damageFromMelee;
  EngineHelpers::Timer _timerBackToOriginDelay;
  glm::vec2 _mouseDelta{0.0f};
  engine::Camera* _camera = nullptr;
  bool _isMakeDamage = false;
  int idEffect = 0;
  engine::Ref<Zombie::Limb> _lastLimbDamage;
  glm::vec2 _lastMouseDelta{0.0f};
  float _swipeSpeed = 0.0f;
  glm::vec2 _moveMouseDelta{0.0f};
};
ENGINE_REGISTER(MeleeCombatController)

}  // namespace Game
