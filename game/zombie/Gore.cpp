#include "game/zombie/Gore.h"

#include <algorithm>

#include "core/Controllers.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "engine/render/decal_projector.h"
#include "game/Level.h"
#include "game/zombie/Limb.h"

namespace Game::Zombie {
namespace {

// Decals sit this far off the surface, inside their projection box.
constexpr float kLift = 0.02f;
// How far above the ground a pool's ray starts, and how far it looks down.
constexpr float kPoolRayHeight = 0.5f;
constexpr float kPoolRayLength = 2.0f;
// How long a pool waits for a body still in the air after the delay.
constexpr float kPoolWaitSeconds = 4.0f;

// A projector facing into a surface of normal `normal`, turned a random way about it.
glm::quat FacingInto(glm::vec3 normal, float turnDegrees) {
  glm::quat rotation = engine::FromToRotation(glm::vec3(0, 0, -1), normal);
  return rotation * engine::FromEulerDegrees(glm::vec3(0, 0, turnDegrees));
}

}  // namespace

engine::GameObject* Gore::Place(Ring& ring, int32_t capacity, const engine::GameObject* original,
                                glm::vec3 position, glm::quat rotation) {
  if (!original || capacity <= 0) return nullptr;
  ring.objects.resize(static_cast<size_t>(capacity));
  engine::Ref<engine::GameObject>& slot = ring.objects[ring.next];
  ring.next = (ring.next + 1) % ring.objects.size();
  if (engine::GameObject* oldest = slot.Get()) scene().Destroy(*oldest);
  // Under the level's runtime objects, so the blood goes with the level.
  engine::Transform* container = nullptr;
  if (Level* level = BaseCore::Controllers::Level.Get()) container = level->Runtime.Get();
  engine::GameObject& placed = scene().Instantiate(*original, position, rotation, container);
  slot = engine::Ref<engine::GameObject>(&placed);
  return &placed;
}

bool Gore::Decal(glm::vec3 from, glm::vec3 direction, float reach, float size) {
  const std::optional<engine::RaycastHit> hit =
      scene().GetSystem<engine::PhysicsWorld>().Raycast(from, direction, reach, _surfaceLayers);
  if (!hit) return false;
  engine::GameObject* decal =
      Place(_decals, _maxDecals, _decal.Get(), hit->point + kLift * hit->normal,
            FacingInto(hit->normal, random().Range(0.0f, 360.0f)));
  if (!decal) return false;
  if (auto* projector = decal->GetComponent<engine::DecalProjector>())
    projector->SetSize(glm::vec2(size));
  return true;
}

void Gore::Splash(glm::vec3 point, glm::vec3 direction) {
  if (glm::dot(direction, direction) < 1e-8f) return;
  const glm::vec3 along = glm::normalize(direction);
  // The blood flies on through the body: a wall behind gets a splat, else the floor past it.
  if (!Decal(point, along, _splashReach, _decalSize * random().Range(0.8f, 1.3f)))
    Decal(point, glm::normalize(along + glm::vec3(0, -1.5f, 0)), _splashReach,
          _decalSize * random().Range(0.7f, 1.1f));
  Decal(point + along * random().Range(0.2f, 0.6f), glm::vec3(0, -1, 0), _splashReach,
        _decalSize * random().Range(0.5f, 0.9f));
}

void Gore::PoolUnder(engine::Rigidbody* body) {
  if (!body) return;
  _growing.erase(std::remove_if(_growing.begin(), _growing.end(),
                                [this](const GrowingPool& growing) {
                                  return growing.age >= _poolDelaySeconds + _poolGrowSeconds ||
                                         !growing.body;
                                }),
                 _growing.end());
  _growing.push_back({engine::Ref<engine::Rigidbody>(body), {}, 0.0f});
}

engine::GameObject* Gore::SpreadPool(const engine::Rigidbody& body) {
  const glm::vec3 from = body.transform().position() + glm::vec3(0, kPoolRayHeight, 0);
  const std::optional<engine::RaycastHit> hit = scene().GetSystem<engine::PhysicsWorld>().Raycast(
      from, glm::vec3(0, -1, 0), kPoolRayLength + kPoolRayHeight, _surfaceLayers);
  if (!hit) return nullptr;
  engine::GameObject* pool = Place(_pools, _maxPools, _pool.Get(), hit->point + kLift * hit->normal,
                                   FacingInto(hit->normal, random().Range(0.0f, 360.0f)));
  if (!pool) return nullptr;
  if (auto* projector = pool->GetComponent<engine::DecalProjector>())
    projector->SetSize(glm::vec2(_poolSize.x));
  return pool;
}

engine::GameObject* Gore::StumpOf(const Limb& limb) {
  const engine::Rigidbody* parent = limb.Joint ? limb.Joint->connectedBody() : nullptr;
  if (!parent) return nullptr;
  const glm::vec3 at = limb.transform().position();
  glm::vec3 outward = at - parent->transform().position();
  outward = glm::dot(outward, outward) > 1e-8f ? glm::normalize(outward) : glm::vec3(0, 1, 0);
  // The spurt sprays along its +Z; the cap's flat side faces out of the stump (+Y).
  engine::GameObject* stump = Place(_stumps, _maxStumps, _stump.Get(), at,
                                    engine::FromToRotation(glm::vec3(0, 0, 1), outward));
  if (!stump) return nullptr;
  stump->transform().SetParent(&parent->transform(), true);
  return stump;
}

void Gore::Update() {
  const float step = clock().deltaTime();
  const float end = _poolDelaySeconds + _poolGrowSeconds;
  for (GrowingPool& growing : _growing) {
    engine::Rigidbody* body = growing.body.Get();
    if (!growing.decal && body && growing.age >= _poolDelaySeconds) {
      // Still in the air (thrown, falling off a roof): the pool waits until the body is down.
      if (growing.age > _poolDelaySeconds + kPoolWaitSeconds) continue;
      growing.decal = engine::Ref<engine::GameObject>(SpreadPool(*body));
      if (!growing.decal) {
        growing.age += step;
        continue;
      }
      growing.age = _poolDelaySeconds;
    }
    if (growing.age >= end) continue;
    growing.age = std::min(growing.age + step, end);
    engine::GameObject* decal = growing.decal.Get();
    if (!decal || growing.age < _poolDelaySeconds) continue;
    // Fast at first, slowing as it spreads.
    const float t = (growing.age - _poolDelaySeconds) / _poolGrowSeconds;
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    if (auto* projector = decal->GetComponent<engine::DecalProjector>())
      projector->SetSize(glm::vec2(_poolSize.x + (_poolSize.y - _poolSize.x) * eased));
  }
}

}  // namespace Game::Zombie

namespace Game::Zombie {

void Gore::Reflect(::engine::TypeBuilder<Gore>& type) {
  type.Field("_decal", &Gore::_decal)
      .Field("_pool", &Gore::_pool)
      .Field("_stump", &Gore::_stump)
      .Field("_maxDecals", &Gore::_maxDecals)
      .Field("_maxPools", &Gore::_maxPools)
      .Field("_maxStumps", &Gore::_maxStumps)
      .Field("_splashReach", &Gore::_splashReach)
      .Field("_decalSize", &Gore::_decalSize)
      .Field("_poolSize", &Gore::_poolSize)
      .Field("_poolDelaySeconds", &Gore::_poolDelaySeconds)
      .Field("_poolGrowSeconds", &Gore::_poolGrowSeconds)
      .Field("_surfaceLayers", &Gore::_surfaceLayers);
}

}  // namespace Game::Zombie
