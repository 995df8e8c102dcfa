#include "app/AutoplayFight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/PointerTaps.h"
#include "core/App.h"
#include "core/Controllers.h"
#include "core/PlayerState.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "game/CameraController.h"
#include "game/CheckPointEnemy.h"
#include "game/Level.h"
#include "game/MeleeCombatController.h"
#include "game/Player.h"
#include "game/ShootingController.h"
#include "game/weapon/WeaponPresets.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/Limb.h"

namespace app {
namespace {

using BaseCore::LimbType;

// How much of the remaining offset one frame's drag takes away: a steady hand, not a snap.
constexpr float kDragGain = 0.35f;
// How high above the hips the chest is aimed at when the zombie has no chest bone left.
constexpr float kHipsToChest = 0.35f;

const Game::Zombie::Limb* LivingLimb(const Game::Zombie::Enemy& enemy, LimbType type) {
  for (const Game::Zombie::Limb* limb :
       enemy.gameObject().GetComponentsInChildren<Game::Zombie::Limb>())
    if (limb->Type == type && limb->IsAlive()) return limb;
  return nullptr;
}

glm::vec2 ScreenSize(const engine::Camera& camera) {
  return {static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight())};
}

glm::vec2 ClampStep(glm::vec2 step) {
  const float length = glm::length(step);
  return length > AutoplayFight::kMaxStepPixels ? step * (AutoplayFight::kMaxStepPixels / length)
                                                : step;
}

// Where the zombie's aim point is on screen, relative to the centre. A point behind the camera
// gets a full-width offset to the side it lies on, so the drag turns the view toward it.
std::optional<glm::vec2> OffsetFromCentre(const engine::Camera& camera,
                                          const Game::Zombie::Enemy& target) {
  const std::optional<glm::vec3> aim = AimPoint(target);
  if (!aim) return std::nullopt;
  const glm::vec2 size = ScreenSize(camera);
  const glm::vec3 screen = camera.WorldToScreenPoint(*aim);
  if (screen.z > 0.0f) return glm::vec2(screen) - size * 0.5f;
  const glm::vec3 local =
      glm::inverse(camera.transform().rotation()) * (*aim - camera.transform().position());
  return glm::vec2(local.x >= 0.0f ? size.x : -size.x, 0.0f);
}

// The living zombie of the stand whose body is nearest the player now, where it has walked to:
// the one about to strike.
const Game::Zombie::Enemy* NearestBodyOfStand(const Game::Player& player,
                                              const Game::CheckPointEnemy& stand) {
  const Game::Zombie::Enemy* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  const glm::vec3 from = player.transform().position();
  for (const auto& ref : stand.ListEnemies()) {
    const Game::Zombie::Enemy* enemy = ref.Get();
    if (!enemy || !enemy->IsAlive() || !enemy->gameObject().activeInHierarchy()) continue;
    const engine::Transform& body = enemy->Transform ? *enemy->Transform : enemy->transform();
    const float distance = glm::distance(from, body.position());
    if (distance < best) {
      best = distance;
      nearest = enemy;
    }
  }
  return nearest;
}

// Where a person cuts a zombie with the blade: across its chest, between the head and the hips.
std::optional<glm::vec3> MeleeAimPoint(const Game::Zombie::Enemy& enemy) {
  if (const Game::Zombie::Limb* chest = LivingLimb(enemy, LimbType::Chest))
    return chest->Position();
  return AimPoint(enemy);
}

// Where on screen the blade crosses `depth` in front of the camera, as the player sees it lie
// over a zombie standing there. None while the blade points across the view.
std::optional<glm::vec2> BladeSpotAtDepth(const engine::Camera& camera,
                                          const Game::MeleeCombatController& blade, float depth) {
  constexpr float kLongestReach = 3.0f;
  const engine::Transform& view = camera.transform();
  const glm::vec3 grip = blade.transform().position();
  const glm::vec3 along = blade.transform().forward();
  const float ahead = glm::dot(along, view.forward());
  if (ahead < 0.05f) return std::nullopt;
  const float reach = (depth - glm::dot(grip - view.position(), view.forward())) / ahead;
  const glm::vec3 spot = grip + along * std::clamp(reach, 0.0f, kLongestReach);
  return glm::vec2(camera.WorldToScreenPoint(spot));
}

}  // namespace

std::optional<glm::vec3> AimPoint(const Game::Zombie::Enemy& enemy) {
  if (const Game::Zombie::Limb* head = LivingLimb(enemy, LimbType::Head)) return head->Position();
  if (const Game::Zombie::Limb* chest = LivingLimb(enemy, LimbType::Chest))
    return chest->Position();
  if (const engine::Transform* hips = enemy.Hips.Get())
    return hips->position() + glm::vec3(0.0f, kHipsToChest, 0.0f);
  return std::nullopt;
}

Game::Zombie::Enemy* NearestLivingZombie(const Game::Player& player,
                                         const Game::CheckPointEnemy& stand) {
  Game::Zombie::Enemy* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  const glm::vec3 from = player.transform().position();
  for (const auto& ref : stand.ListEnemies()) {
    Game::Zombie::Enemy* enemy = ref.Get();
    if (!enemy || !enemy->IsAlive() || !enemy->CanBeTracked() ||
        !enemy->gameObject().activeInHierarchy())
      continue;
    const float distance = glm::distance(from, enemy->transform().position());
    if (distance < best) {
      best = distance;
      nearest = enemy;
    }
  }
  return nearest;
}

double AutoplayFight::CoolDown() {
  const BaseCore::PlayerState* state = BaseCore::App::PlayerState();
  const Game::Weapon::WeaponPresets* weapon = state ? state->Weapon() : nullptr;
  return weapon ? weapon->settings.timeBetweenShots : 0.0;
}

void AutoplayFight::Press(engine::Input& input, glm::vec2 point, double now) {
  finger_ = point;
  FeedPointer(input, PointerStep::Down, point);
  pressed_ = true;
  pressedAt_ = now;
}

void AutoplayFight::Release(engine::Input& input, double now) {
  FeedPointer(input, PointerStep::Up, finger_);
  pressed_ = false;
  ++releases_;
  nextPressAt_ = now + std::max(kReactionSeconds, CoolDown());
}

void AutoplayFight::Stop(engine::Scene& scene) {
  if (!pressed_) return;
  FeedPointer(scene.GetSystem<engine::Input>(), PointerStep::Up, finger_);
  pressed_ = false;
}

void AutoplayFight::Feed(engine::Scene& scene, Game::Player& player, Game::CheckPointEnemy& stand) {
  const double now = scene.clock().unscaledTime();
  const Game::CameraController* cameraController = BaseCore::Controllers::Camera.Get();
  const engine::Camera* camera = cameraController ? cameraController->Camera() : nullptr;
  const Game::Zombie::Enemy* target = NearestLivingZombie(player, stand);
  if (!camera || player.State != BaseCore::StatePlayerType::Aiming) {
    Stop(scene);
    return;
  }
  const Game::Level* level = BaseCore::Controllers::Level.Get();
  if (level && level->GameType == BaseCore::GameType::MeleeCombat) {
    Swipe(scene, *camera, NearestBodyOfStand(player, stand), now);
    return;
  }
  if (player.IsBlockRotations) return;
  if (!pressed_ && !target) return;
  if (target) {
    Aim(scene, *camera, *target, now);
  } else {
    Release(scene.GetSystem<engine::Input>(), now);
  }
}

void AutoplayFight::Aim(engine::Scene& scene, const engine::Camera& camera,
                        const Game::Zombie::Enemy& target, double now) {
  engine::Input& input = scene.GetSystem<engine::Input>();
  const Game::ShootingController* shooting = scene.FindObjectOfType<Game::ShootingController>();
  // What the ammunition counter shows: an empty magazine waits for the reload.
  const bool reloading = shooting && (shooting->IsReload() || shooting->CountShots() <= 0);
  if (!pressed_) {
    if (now < nextPressAt_ || reloading) return;
    // Down in the middle of the lower screen, where a thumb rests, clear of the HUD.
    const glm::vec2 size = ScreenSize(camera);
    Press(input, {size.x * 0.5f, size.y * 0.35f}, now);
    return;
  }
  const std::optional<glm::vec2> offset = OffsetFromCentre(camera, target);
  const bool steady = now - pressedAt_ >= kSteadySeconds;
  const bool onTarget = offset && glm::length(*offset) <= kOnTargetPixels;
  if ((steady && onTarget && !reloading) || now - pressedAt_ >= kGiveUpSeconds) {
    Release(input, now);
    return;
  }
  if (!offset) return;
  finger_ += ClampStep(*offset * kDragGain);
  FeedPointer(input, PointerStep::Move, finger_);
}

void AutoplayFight::Swipe(engine::Scene& scene, const engine::Camera& camera,
                          const Game::Zombie::Enemy* target, double now) {
  engine::Input& input = scene.GetSystem<engine::Input>();
  const Game::MeleeCombatController* blade = scene.FindObjectOfType<Game::MeleeCombatController>();
  const std::optional<glm::vec3> aim = target ? MeleeAimPoint(*target) : std::nullopt;
  const glm::vec3 screen = aim ? camera.WorldToScreenPoint(*aim) : glm::vec3(0.0f);
  if (!blade || !aim || screen.z <= 0.0f) {
    Stop(scene);
    return;
  }
  const glm::vec2 size = ScreenSize(camera);
  const glm::vec2 onZombie(screen);
  if (!pressed_) {
    if (now < nextPressAt_) return;
    // The blade lies under the finger with its tip leading away from the screen's centre, so it
    // crosses the zombie about where the finger would be at twice the distance from the centre.
    Press(input,
          glm::clamp(size * 0.5f + (onZombie - size * 0.5f) * 0.5f, glm::vec2(1.0f), size - 2.0f),
          now);
    strokeStartedAt_ = now;
    return;
  }
  const std::optional<glm::vec2> cut = BladeSpotAtDepth(camera, *blade, screen.z);
  if (!cut) return;
  const glm::vec2 strokeEnd = onZombie + glm::vec2(kStrokeHalfWidth * strokeSide_, 0.0f);
  const glm::vec2 left = strokeEnd - *cut;
  if (std::abs(left.x) < kStrokeHalfWidth * 0.2f ||
      now - strokeStartedAt_ >= kStrokeGiveUpSeconds) {
    strokeSide_ = -strokeSide_;
    strokeStartedAt_ = now;
    ++swipes_;
  }
  // The spot moves about twice as far as the finger; the finger keeps a swiping pace.
  const float frame = static_cast<float>(scene.clock().unscaledDeltaTime());
  glm::vec2 step = left * 0.5f;
  const float longest = kStrokeFingerSpeed * frame;
  if (glm::length(step) > longest) step *= longest / glm::length(step);
  finger_ = glm::clamp(finger_ + step, glm::vec2(1.0f), size - 2.0f);
  FeedPointer(input, PointerStep::Move, finger_);
}

}  // namespace app
