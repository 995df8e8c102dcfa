#include "app/AutoplayFight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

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

// How high above the hips the chest is aimed at when the zombie has no chest bone left.
constexpr float kHipsToChest = 0.35f;
// The bot's first guess of how far a pixel of drag turns the view (radians sideways and up),
// before its drags have shown it; then it learns a little from each drag long enough to tell.
constexpr glm::vec2 kFirstGuessTurnPerPixel(0.004f, 0.002f);
constexpr float kShortestTellingStep = 2.0f;
constexpr float kFeelLearningRate = 0.3f;
// A drag that seems to turn the view far more or less than the feel says met something else
// (the view's limit, a camera shake): it teaches nothing.
constexpr float kBelievableFeelRatio = 5.0f;
// A frame longer than this (a hitch) moves the finger no farther than this frame would.
constexpr double kLongestFrameSeconds = 0.1;

// The zombie walks its Root child; the object itself stays where the level placed it.
const engine::Transform& WalkedTo(const Game::Zombie::Enemy& enemy) {
  return enemy.Transform ? *enemy.Transform : enemy.transform();
}

const Game::Zombie::Limb* LivingLimb(const Game::Zombie::Enemy& enemy, LimbType type) {
  for (const Game::Zombie::Limb* limb :
       enemy.gameObject().GetComponentsInChildren<Game::Zombie::Limb>())
    if (limb->Type == type && limb->IsAlive()) return limb;
  return nullptr;
}

glm::vec2 ScreenSize(const engine::Camera& camera) {
  return {static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight())};
}

// The bigger target, the middle of the body: between the chest and the hips while the zombie
// has both, else whichever is left.
std::optional<glm::vec3> BodyAimPoint(const Game::Zombie::Enemy& enemy) {
  const Game::Zombie::Limb* chest = LivingLimb(enemy, LimbType::Chest);
  const engine::Transform* hips = enemy.Hips.Get();
  if (chest && hips) return (chest->Position() + hips->position()) * 0.5f;
  if (chest) return chest->Position();
  if (hips) return hips->position() + glm::vec3(0.0f, kHipsToChest, 0.0f);
  return std::nullopt;
}

// Where `point` is on screen, relative to the centre. A point behind the camera gets a
// full-width offset to the side it lies on, so the drag turns the view toward it.
glm::vec2 OffsetFromCentre(const engine::Camera& camera, glm::vec3 point) {
  const glm::vec2 size = ScreenSize(camera);
  const glm::vec3 screen = camera.WorldToScreenPoint(point);
  if (screen.z > 0.0f) return glm::vec2(screen) - size * 0.5f;
  const glm::vec3 local =
      glm::inverse(camera.transform().rotation()) * (point - camera.transform().position());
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
    const float distance = glm::distance(from, WalkedTo(*enemy).position());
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

// Yaw and pitch of the camera's view, in radians.
glm::vec2 ViewAngles(const engine::Camera& camera) {
  const glm::vec3 forward = camera.transform().forward();
  return {std::atan2(forward.x, forward.z), std::asin(std::clamp(forward.y, -1.0f, 1.0f))};
}

// The turn of the view from a yaw of `from` to `to`, the short way round.
float YawChange(float from, float to) {
  return std::remainder(to - from, 2.0f * glm::pi<float>());
}

}  // namespace

std::optional<glm::vec3> AimPoint(const Game::Zombie::Enemy& enemy) {
  if (const Game::Zombie::Limb* head = LivingLimb(enemy, LimbType::Head)) return head->Position();
  return BodyAimPoint(enemy);
}

Game::Zombie::Enemy* NearestLivingZombie(const Game::Player& player,
                                         const Game::CheckPointEnemy& stand,
                                         const Game::Zombie::Enemy* except) {
  Game::Zombie::Enemy* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  const glm::vec3 from = player.transform().position();
  for (const auto& ref : stand.ListEnemies()) {
    Game::Zombie::Enemy* enemy = ref.Get();
    if (!enemy || enemy == except || !enemy->IsAlive() || !enemy->CanBeTracked() ||
        !enemy->gameObject().activeInHierarchy())
      continue;
    const float distance = glm::distance(from, WalkedTo(*enemy).position());
    if (distance < best) {
      best = distance;
      nearest = enemy;
    }
  }
  return nearest;
}

AutoplayFight::AutoplayFight(const BotSkill& skill, uint64_t seed)
    : skill_(&skill), random_(seed), turnPerPixel_(kFirstGuessTurnPerPixel) {}

double AutoplayFight::DrawReaction() {
  return skill_->reactionMinSeconds +
         (skill_->reactionMaxSeconds - skill_->reactionMinSeconds) * random_.Value();
}

bool AutoplayFight::WeaponReady(engine::Scene& scene) const {
  const Game::ShootingController* shooting = scene.FindObjectOfType<Game::ShootingController>();
  if (shooting && (shooting->IsReload() || shooting->CountShots() <= 0)) return false;
  const BaseCore::PlayerState* state = BaseCore::App::PlayerState();
  const Game::Weapon::WeaponPresets* weapon = state ? state->Weapon() : nullptr;
  const double coolDown = weapon ? weapon->settings.timeBetweenShots : 0.0;
  return scene.clock().time() + engine::kTimeTolerance >= lastShotGameTime_ + coolDown;
}

void AutoplayFight::Press(engine::Input& input, glm::vec2 point, double now) {
  finger_ = point;
  FeedPointer(input, PointerStep::Down, point);
  pressed_ = true;
  pressedAt_ = now;
}

void AutoplayFight::Release(engine::Scene& scene, double now) {
  const bool fires = WeaponReady(scene);
  if (fires) lastShotGameTime_ = scene.clock().time();
  FeedPointer(scene.GetSystem<engine::Input>(), PointerStep::Up, finger_);
  pressed_ = false;
  ++releases_;
  // Only a shot that went off can miss.
  const Game::Zombie::Enemy* target = target_.Get();
  hpAtRelease_ = fires && target ? target->Hp() : -1.0f;
  nextPressAt_ = now + skill_->followUpSeconds;
  waitsForWeapon_ = random_.Value() < skill_->waitForWeaponChance;
}

void AutoplayFight::Stop(engine::Scene& scene) {
  if (!pressed_) return;
  FeedPointer(scene.GetSystem<engine::Input>(), PointerStep::Up, finger_);
  pressed_ = false;
  stepFed_ = false;
}

void AutoplayFight::Feed(engine::Scene& scene, Game::Player& player, Game::CheckPointEnemy& stand) {
  const double now = scene.clock().unscaledTime();
  const double frameSeconds =
      lastFeedAt_ < 0.0 ? 0.0 : std::clamp(now - lastFeedAt_, 0.0, kLongestFrameSeconds);
  lastFeedAt_ = now;
  const Game::CameraController* cameraController = BaseCore::Controllers::Camera.Get();
  const engine::Camera* camera = cameraController ? cameraController->Camera() : nullptr;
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
  Game::Zombie::Enemy* target = PickTarget(player, stand, now);
  if (!pressed_ && !target) return;
  if (target) {
    Aim(scene, *camera, *target, now, frameSeconds);
  } else {
    Release(scene, now);
  }
}

Game::Zombie::Enemy* AutoplayFight::PickTarget(const Game::Player& player,
                                               const Game::CheckPointEnemy& stand,
                                               double now) const {
  const Game::Zombie::Enemy* except = now < passOverUntil_ ? passedOver_.Get() : nullptr;
  if (Game::Zombie::Enemy* other = NearestLivingZombie(player, stand, except)) return other;
  return NearestLivingZombie(player, stand);
}

void AutoplayFight::Notice(Game::Zombie::Enemy& target, double now) {
  target_ = &target;
  reactedAt_ = now + DrawReaction();
  hpAtRelease_ = -1.0f;
  missesInARow_ = 0;
}

std::optional<AutoplayFight::Belief> AutoplayFight::Believe(
    const engine::Camera& camera, const Game::Zombie::Enemy& target) const {
  const engine::Transform& eye = camera.transform();
  const float distance = glm::distance(eye.position(), WalkedTo(target).position());
  const std::optional<glm::vec3> aim =
      distance <= skill_->headShotRangeMetres ? AimPoint(target) : BodyAimPoint(target);
  if (!aim) return std::nullopt;
  const float error = skill_->aimErrorMetres + skill_->aimErrorPerMetre * distance;
  const glm::vec3 believed =
      *aim + (eye.right() * aimErrorDraw_.x + eye.up() * aimErrorDraw_.y) * error;
  const glm::vec3 local = glm::inverse(eye.rotation()) * (believed - eye.position());
  const glm::vec2 turn(std::atan2(local.x, local.z),
                       std::atan2(local.y, glm::length(glm::vec2(local.x, local.z))));
  return Belief{OffsetFromCentre(camera, believed), turn};
}

void AutoplayFight::LearnFeel(const engine::Camera& camera) {
  if (!stepFed_) return;
  stepFed_ = false;
  const glm::vec2 view = ViewAngles(camera);
  const glm::vec2 turned(YawChange(viewBeforeStep_.x, view.x), view.y - viewBeforeStep_.y);
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(lastStep_[axis]) < kShortestTellingStep) continue;
    const float seen = turned[axis] / lastStep_[axis];
    const float ratio = seen / turnPerPixel_[axis];
    if (ratio < 1.0f / kBelievableFeelRatio || ratio > kBelievableFeelRatio) continue;
    turnPerPixel_[axis] += kFeelLearningRate * (seen - turnPerPixel_[axis]);
  }
}

glm::vec2 AutoplayFight::FingerStep(glm::vec2 turn, float screenWidth, double frameSeconds) const {
  const float closing =
      static_cast<float>(1.0 - std::exp(-frameSeconds / std::max(skill_->settleSeconds, 1e-3)));
  const glm::vec2 step = turn / turnPerPixel_ * closing;
  const float longest =
      skill_->dragWidthsPerSecond * screenWidth * static_cast<float>(frameSeconds);
  const float length = glm::length(step);
  return length > longest ? step * (longest / length) : step;
}

void AutoplayFight::Aim(engine::Scene& scene, const engine::Camera& camera,
                        Game::Zombie::Enemy& target, double now, double frameSeconds) {
  engine::Input& input = scene.GetSystem<engine::Input>();
  if (target_.Get() != &target) Notice(target, now);
  const bool reacting = now < reactedAt_;
  const bool ready = WeaponReady(scene);
  if (!pressed_) {
    if (reacting || now < nextPressAt_ || (waitsForWeapon_ && !ready)) return;
    // The last shot left the zombie as it was: a miss. After a few the bot tries another.
    if (hpAtRelease_ >= 0.0f && target.Hp() >= hpAtRelease_) {
      if (++missesInARow_ >= kMissesBeforeSwitch) {
        passedOver_ = &target;
        passOverUntil_ = now + kPassOverSeconds;
        missesInARow_ = 0;
        return;
      }
    } else if (hpAtRelease_ >= 0.0f) {
      missesInARow_ = 0;
    }
    hpAtRelease_ = -1.0f;
    aimErrorDraw_ = random_.InsideUnitCircle();
    // Down in the middle of the lower screen, where a thumb rests, clear of the HUD.
    const glm::vec2 size = ScreenSize(camera);
    Press(input, {size.x * 0.5f, size.y * 0.35f}, now);
    return;
  }
  LearnFeel(camera);
  if (reacting) return;
  const std::optional<Belief> belief = Believe(camera, target);
  const bool steady = now - pressedAt_ >= kSteadySeconds;
  const bool onTarget = belief && glm::length(belief->offset) <= skill_->releaseWithinPixels;
  if ((steady && onTarget && (ready || !waitsForWeapon_)) || now - pressedAt_ >= kGiveUpSeconds) {
    Release(scene, now);
    return;
  }
  if (!belief) return;
  lastStep_ = FingerStep(belief->turn, ScreenSize(camera).x, frameSeconds);
  viewBeforeStep_ = ViewAngles(camera);
  stepFed_ = true;
  finger_ += lastStep_;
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
