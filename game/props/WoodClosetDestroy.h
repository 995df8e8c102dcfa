#pragma once

#include <string>
#include <vector>

#include "engine/anim/legacy_animation.h"
#include "engine/core/bound_event.h"
#include "engine/core/transform.h"
#include "game/ObjectGettingDamage.h"

namespace Game {

// A wooden closet whose doors splinter one piece per hit, at most one piece every half second,
// and which can be told to swing its doors open.
class WoodClosetDestroy : public ObjectGettingDamage {
  ENGINE_TYPE(WoodClosetDestroy);

  static constexpr double kSecondsBetweenSplinters = 0.5;

  engine::BoundEvent OnDestroyPieceDoor;

  // One piece off the left or the right door, by a coin toss.
  void TakeDamage(float damage, glm::vec3 direction) override;
  // Once: after the short delay (real time) the doors swing open, splintering one piece off
  // each first when the closet is set to. Nothing happens if the closet is destroyed before.
  void OpenDoors();

  bool IsOpen() const { return _isOpen; }
  size_t PiecesLeft() const { return _piecesDoorLeft.size(); }
  size_t PiecesRight() const { return _piecesDoorRight.size(); }

 private:
  void CheckPieces(engine::LoadContext& context) const;
  void SplinterDoor(std::vector<engine::Ref<engine::Transform>>& door);
  void SwingOpen();

  engine::Ref<engine::LegacyAnimation> _animOpenDoors;
  std::vector<engine::Ref<engine::Transform>> _piecesDoorLeft;
  std::vector<engine::Ref<engine::Transform>> _piecesDoorRight;
  std::string _nameAnimOpenDoors = "OpenDoors";
  bool _isDestroyWhenOpening = false;
  float _delayOpenDoors = 0.1f;
  bool _isOpen = false;
  double _timeDestroyDoor = 0.0;
  bool _splintered = false;
};
ENGINE_REGISTER(WoodClosetDestroy)

}  // namespace Game
