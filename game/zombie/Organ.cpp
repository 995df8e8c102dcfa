/*
 * Polls whether an organ has lost a retention group and, for a brain, then tears off the limb that
 * owns its part. StartCheck resets _isDropOut and begins the polling; StopCheck ends it with one
 * last test.
 */
#include "game/zombie/Organ.h"

#include "game/zombie/Limb.h"

namespace Game::Zombie {

namespace {

constexpr float kCheckInterval = 0.3f;

}  // namespace

void Organ::StartCheck() {
  _isDropOut = false;
  _check.Stop();
  _check = StartRoutine(Check());
}

engine::Routine Organ::Check() {
  while (!_isDropOut) {
    co_await engine::WaitSeconds(kCheckInterval);
    if (_isDropOut) break;
    _isDropOut = CanDropOut();
    if (_isDropOut) DropOut();
  }
}

void Organ::StopCheck() {
  _check.Stop();
  // Catches a group lost since the last poll, which may be up to 0.3 seconds old.
  if (!_isDropOut && CanDropOut()) {
    _isDropOut = true;
    DropOut();
  }
}

bool Organ::CanDropOut() const {
  // One lost group is enough. An empty group counts as lost, but an organ with no groups stays in.
  for (const RetentionPieces& group : _retentionPieces)
    if (!group.IsKeeps()) return true;
  return false;
}

void Organ::DropOut() {
  if (Type != BaseCore::PartType::Brain || !_organ) return;
  if (Limb* head = _organ->Owner()) head->TearOffLimb(false);
}

}  // namespace Game::Zombie

namespace Game::Zombie {

void RetentionPieces::Reflect(::engine::TypeBuilder<RetentionPieces>& type) {
  type.Field("_enemyPart", &RetentionPieces::_enemyPart);
}

}  // namespace Game::Zombie

namespace Game::Zombie {

void Organ::Reflect(::engine::TypeBuilder<Organ>& type) {
  type.Field("Type", &Organ::Type)
      .Field("_organ", &Organ::_organ)
      .Field("_retentionPieces", &Organ::_retentionPieces)
      .Operation("StartCheck", &Organ::StartCheck)
      .Operation("StopCheck", &Organ::StopCheck);
}

}  // namespace Game::Zombie
