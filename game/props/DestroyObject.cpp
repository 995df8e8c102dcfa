/*
 * Breaks a prop once: the intact object is swapped for the broken one, the pieces are pushed, and
 * then OnDestroyObject is raised. Explosions are passed on as hits, so both share the
 * _isTakeDamage latch and whichever comes first does the work.
 */
#include "game/props/DestroyObject.h"

#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "game/AuthoredLimits.h"
#include "game/props/BreakSound.h"

namespace Game {

namespace {
constexpr float kShortestScatter = 1e-5f;
}  // namespace

void DestroyObject::TakeDamage(float /*damage*/, glm::vec3 /*direction*/) {
  if (_isTakeDamage) return;
  // Raised before the work starts, so a hit arriving while the prop breaks is ignored.
  _isTakeDamage = true;
  BreakSound::PlayOn(*this);
  RemoveOwnBody();
  if (_collider) _collider->SetEnabled(false);
  if (_baseObject) _baseObject->SetActive(false);
  if (_destroyObject) _destroyObject->SetActive(true);
  const glm::vec3 centre = transform().position();
  const float scatter = _powerScatter;
  for (const auto& piece : _rbDestroyPieces) {
    if (!piece) continue;
    // Toward the prop's centre: the broken halves fall in on themselves.
    const glm::vec3 offset = centre - piece->transform().position();
    const float length = glm::length(offset);
    // A piece practically at the centre has no usable direction; it gets no sideways push, and the
    // division by nearly zero is avoided.
    const glm::vec3 inward = length <= kShortestScatter ? glm::vec3(0.0f) : offset / length;
    const float up = random().Range(_forceUp.x, _forceUp.y);
    // The vertical part of the inward direction is replaced by the random lift. With a scatter of
    // 10, a piece 2 units along +x and a lift of 0.5 gets (-10, 5, 0).
    piece->AddForce(glm::vec3(inward.x * scatter, up * scatter, inward.z * scatter),
                    engine::ForceMode::VelocityChange);
  }
  OnDestroyObject.Invoke();
}

void DestroyObject::TakeExplosion(glm::vec3 direction, float /*explosionForce*/,
                                  bool /*isDamaging*/) {
  // The blast's force is dropped; the pieces scatter by _powerScatter alone.
  TakeDamage(kExplosionDamage, direction);
}

void DestroyObject::CheckPieces(engine::LoadContext& context) const {
  CheckPropPieces(context, {{"_rbDestroyPieces", _rbDestroyPieces.size()}});
}

}  // namespace Game

namespace Game {

void DestroyObject::Reflect(::engine::TypeBuilder<DestroyObject>& type) {
  type.Base<ObjectGettingDamage>()
      .Field("_collider", &DestroyObject::_collider)
      .Field("_baseObject", &DestroyObject::_baseObject)
      .Field("_destroyObject", &DestroyObject::_destroyObject)
      .Field("_rbDestroyPieces", &DestroyObject::_rbDestroyPieces)
      .Field("_powerScatter", &DestroyObject::_powerScatter)
      .Field("_forceUp", &DestroyObject::_forceUp)
      .Field("OnDestroyObject", &DestroyObject::OnDestroyObject)
      .Check(&DestroyObject::CheckPieces);
}

}  // namespace Game
