/*
 * Shared steps for breaking props and for explosions: freeing a piece into the level, finding who
 * answers a blast, spawning a timed effect, and the buzz and shake. The functions keep no state of
 * their own; the level, settings and camera are looked up at each call, and a missing level or
 * missing vibration settings are tolerated.
 */
#include "game/props/PropPieces.h"

#include "core/App.h"
#include "core/Controllers.h"
#include "core/VibrationSettings.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/CameraController.h"
#include "game/IDamageable.h"
#include "game/Level.h"

namespace Game {

namespace {

constexpr float kBreakShakeDecay = 0.01f;
constexpr float kBreakShakeIntensity = 0.09f;
constexpr float kShortestPieceDirection = 1e-5f;

}  // namespace

engine::Transform* LevelRuntime() {
  if (Level* level = BaseCore::Controllers::Level.Get()) return level->Runtime.Get();
  return nullptr;
}

void LoosenPiece(engine::Transform& piece, bool enableCollider) {
  piece.SetParent(LevelRuntime(), true);
  engine::GameObject& object = piece.gameObject();
  engine::Rigidbody* body = object.GetComponent<engine::Rigidbody>();
  // Reuses a body the piece already has, so it does not end up with two.
  if (!body) body = &object.AddComponent<engine::Rigidbody>();
  body->SetMass(kLoosePieceMass);
  body->SetIsKinematic(false);
  body->SetEnabled(true);
  // The body is dynamic by now in either case; this only decides whether the colliders are
  // touched.
  if (!enableCollider) return;
  for (engine::Collider* collider : object.GetComponents<engine::Collider>())
    collider->SetEnabled(true);
}

IDamageable* FindDamageable(const engine::GameObject& object) {
  for (const auto& component : object.components()) {
    // A component waiting to be destroyed is still in the list, so it is passed over and a later
    // one may answer.
    if (component->destroyRequested()) continue;
    // IDamageable is a separate base beside the component class, so the cast must be dynamic; it
    // gives null for a component that does not implement it.
    if (auto* damageable = dynamic_cast<IDamageable*>(component.get())) return damageable;
  }
  return nullptr;
}

void SpawnEffect(engine::Scene& scene, const engine::Ref<engine::GameObject>& effect,
                 glm::vec3 position, engine::Transform* parent, float lifetime) {
  const engine::GameObject* original = effect.Get();
  if (!original) return;
  engine::GameObject& copy =
      scene.Instantiate(*original, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
  // Makes the copy show even when the original is kept inactive.
  copy.SetActive(true);
  scene.Destroy(copy, lifetime);
}

void ExplosionBuzz() {
  if (const BaseCore::VibrationSettings* vibration = BaseCore::App::VibrationSettings())
    BaseCore::App::Vibrate(vibration->Explosion);
}

void ExplosionShake() {
  CameraController::ShakeCurrent(kBreakShakeDecay, kBreakShakeIntensity);
}

glm::vec3 DirectionBetween(glm::vec3 from, glm::vec3 to) {
  const glm::vec3 offset = to - from;
  const float length = glm::length(offset);
  // Points this close give zero and not a division by a length near or at zero. From (0, 0, 0) to
  // (0, 3, 4) the length is 5 and the result (0, 0.6, 0.8).
  return length <= kShortestPieceDirection ? glm::vec3(0.0f) : offset / length;
}

}  // namespace Game
