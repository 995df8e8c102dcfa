#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "game/zombie/EnemyPart.h"

namespace Game::Zombie {

// A group of parts that together hold an organ in place.
struct RetentionPieces {
  ENGINE_TYPE(RetentionPieces);

  // True while at least one part of the group is still on the body.
  bool IsKeeps() const {
    for (const auto& part : _enemyPart)
      if (part && part->IsAlive()) return true;
    return false;
  }

  std::vector<engine::Ref<EnemyPart>> _enemyPart;
};

// An organ's piece: it drops out once one of its retention groups is gone. A dropped brain
// takes the head with it.
class Organ : public engine::Component {
  ENGINE_TYPE(Organ);

  BaseCore::PartType Type = BaseCore::PartType::Organ;

  bool IsDropOut() const { return _isDropOut; }
  void StartCheck();
  void StopCheck();
  bool CanDropOut() const;

 private:
  engine::Routine Check();
  void DropOut();

  engine::Ref<EnemyPart> _organ;
  std::vector<RetentionPieces> _retentionPieces;
  bool _isDropOut = false;
  engine::RoutineHandle _check;
};
ENGINE_REGISTER(Organ)

}  // namespace Game::Zombie
