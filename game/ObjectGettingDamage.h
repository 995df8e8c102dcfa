#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody.h"

namespace Game {

enum class ObjectType : int32_t { Box = 0, Props = 1, GasBalloon = 2, Bomb = 3, DestroyObject = 4 };
ENGINE_ENUM(ObjectType, Box, Props, GasBalloon, Bomb, DestroyObject)

// The base of the props that react to shots, blows and flying zombies. A zombie limb that hits
// the prop damages it; a dead zombie's limb that hits it loses parts. Living zombies are never
// harmed by props.
class ObjectGettingDamage : public engine::Component {
  ENGINE_TYPE(ObjectGettingDamage);

  ObjectType Type = ObjectType::Box;

  // A push of direction * _forcePush on the prop's body.
  virtual void TakeDamage(float damage, glm::vec3 direction);

  // `_rigidbody`, or the prop's own body when the link is not set.
  engine::Rigidbody* OwnBody() const;
  // Removes the prop's own body (at the end of the frame), so its pieces can go their ways.
  void RemoveOwnBody();

 protected:
  void OnCollisionEnter(const engine::Collision& collision) override;

  // A blast breaks any prop outright: the damage it hands to TakeDamage.
  static constexpr float kExplosionDamage = 1000.0f;

  float _forcePush = 2.0f;
  engine::Ref<engine::Rigidbody> _rigidbody;
  bool _isTakingDamageFromZombies = true;
  bool _isDealsDamageToZombies = true;
};

}  // namespace Game
