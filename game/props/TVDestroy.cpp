/*
 * Breaks the television once and keeps its screen picture in step with its state. A hit and an
 * explosion both end in TakeDamage, which drops the pieces, changes the picture and then raises
 * OnDestroyTV. ShowScreen sets the picture both for the start state in Awake and for the break.
 */
#include "game/props/TVDestroy.h"

#include "engine/render/material.h"
#include "game/AuthoredLimits.h"
#include "game/props/BreakSound.h"
#include "game/props/FallingApart.h"

namespace Game {

namespace {
constexpr size_t kScreenMaterial = 1;
}  // namespace

void TVDestroy::Awake() {
  ShowScreen(_startState);
}

void TVDestroy::TakeDamage(float /*damage*/, glm::vec3 /*direction*/) {
  if (_isDestroy) return;
  // Shared by both ways in: an explosion after a hit, or the reverse, stops at the check above.
  _isDestroy = true;
  BreakSound::PlayOn(*this);
  FallApart(*this, _collider, _pieces);
  // Comes before the event, so listeners that read ScreenState() already get Broken.
  ShowScreen(StateType::Broken);
  OnDestroyTV.Invoke();
}

void TVDestroy::TakeExplosion(glm::vec3 direction, float /*explosionForce*/, bool /*isDamaging*/) {
  TakeDamage(kExplosionDamage, direction);
}

void TVDestroy::ShowScreen(StateType state) {
  // Recorded even when no renderer below can take the picture.
  _screenState = state;
  // Off is also the fallback for a value that is neither Broken nor On.
  const std::string& texture = state == StateType::Broken ? _textureScreenBroken
                               : state == StateType::On   ? _textureScreenOn
                                                          : _textureScreenOff;
  for (const auto& screen : _piecesScreen) {
    // Index 1 needs at least two materials: a renderer with one gives 1 <= 1 and is skipped, as is
    // an empty reference.
    if (!screen || screen->materialCount() <= static_cast<int>(kScreenMaterial)) continue;
    screen->materials()[kScreenMaterial]->SetTexture(_nameScreenTexture, texture);
  }
}

void TVDestroy::CheckPieces(engine::LoadContext& context) const {
  CheckPropPieces(context, {{"_pieces", _pieces.size()}, {"_piecesScreen", _piecesScreen.size()}});
}

}  // namespace Game

namespace Game {

void TVDestroy::Reflect(::engine::TypeBuilder<TVDestroy>& type) {
  type.Base<ObjectGettingDamage>()
      .Field("_collider", &TVDestroy::_collider)
      .Field("_nameScreenTexture", &TVDestroy::_nameScreenTexture)
      .Field("_startState", &TVDestroy::_startState)
      .Field("_pieces", &TVDestroy::_pieces)
      .Field("_piecesScreen", &TVDestroy::_piecesScreen)
      .Field("_textureScreenOff", &TVDestroy::_textureScreenOff)
      .Field("_textureScreenOn", &TVDestroy::_textureScreenOn)
      .Field("_textureScreenBroken", &TVDestroy::_textureScreenBroken)
      .Field("OnDestroyTV", &TVDestroy::OnDestroyTV)
      .Check(&TVDestroy::CheckPieces);
}

}  // namespace Game
