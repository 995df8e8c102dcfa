#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/bound_event.h"
#include "engine/core/enum_table.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "game/IDamageable.h"
#include "game/ObjectGettingDamage.h"

namespace Game {

// What a television's screen shows.
enum class TVScreenState : int32_t { Off = 0, On = 1, Broken = 2 };
ENGINE_ENUM(TVScreenState, Off, On, Broken)

// A television: it shows its start picture, and on the first hit or in an explosion it falls
// apart and its screen shows the broken picture.
class TVDestroy : public ObjectGettingDamage, public IDamageable {
  ENGINE_TYPE(TVDestroy);

  using StateType = TVScreenState;

  engine::BoundEvent OnDestroyTV;

  void TakeDamage(float damage, glm::vec3 direction) override;
  void TakeExplosion(glm::vec3 direction, float explosionForce, bool isDamaging) override;

  bool IsDestroy() const { return _isDestroy; }
  StateType ScreenState() const { return _screenState; }

 protected:
  void Awake() override;

 private:
  void CheckPieces(engine::LoadContext& context) const;
  // The screen's picture is the second material of each screen renderer.
  void ShowScreen(StateType state);

  engine::Ref<engine::Collider> _collider;
  std::string _nameScreenTexture = "_MainTex";
  StateType _startState = StateType::Off;
  std::vector<engine::Ref<engine::Transform>> _pieces;
  std::vector<engine::Ref<engine::Renderer>> _piecesScreen;
  std::string _textureScreenOff;
  std::string _textureScreenOn;
  std::string _textureScreenBroken;
  StateType _screenState = StateType::Off;
  bool _isDestroy = false;
};
ENGINE_REGISTER(TVDestroy)

}  // namespace Game
