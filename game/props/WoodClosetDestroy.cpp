/*
 * Takes pieces off the closet's doors, one random piece at a time, until the lists run out. Hits
 * are limited by time and pick a door by chance, while opening can take one piece from each door
 * before the animation plays. Both paths meet in SplinterDoor, which shrinks the list it is given.
 */
#include "game/props/WoodClosetDestroy.h"

#include <chrono>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/main_thread.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"
#include "game/AuthoredLimits.h"
#include "game/props/BreakSound.h"
#include "game/props/PropPieces.h"

namespace Game {

void WoodClosetDestroy::TakeDamage(float /*damage*/, glm::vec3 /*direction*/) {
  const double now = clock().time();
  // After a splinter at 10.0 a hit at 10.4 is ignored and one at 10.5 counts. The flag lets the
  // first hit through even when the clock is still below half a second.
  if (_splintered && now - _timeDestroyDoor < kSecondsBetweenSplinters) return;
  _splintered = true;
  // Stamped before a door is picked, so a hit that picks an empty door still uses up the half
  // second.
  _timeDestroyDoor = now;
  if (random().Range(0, 2) == 0)
    SplinterDoor(_piecesDoorLeft);
  else
    SplinterDoor(_piecesDoorRight);
}

void WoodClosetDestroy::SplinterDoor(std::vector<engine::Ref<engine::Transform>>& door) {
  if (door.empty()) return;
  const size_t index = static_cast<size_t>(random().Range(0, static_cast<int>(door.size())));
  // Copied out before the erase, which would otherwise leave a reference to a different or removed
  // element.
  const engine::Ref<engine::Transform> piece = door[index];
  door.erase(door.begin() + static_cast<std::ptrdiff_t>(index));
  BreakSound::PlayOn(*this);
  // A piece that no longer exists has still left the list, and its sound and event still follow.
  if (engine::Transform* splinter = piece.Get()) LoosenPiece(*splinter, false);
  OnDestroyPieceDoor.Invoke();
}

void WoodClosetDestroy::OpenDoors() {
  if (_isOpen) return;
  _isOpen = true;
  // Whole milliseconds, a half going to the even one.
  const auto delay =
      std::chrono::milliseconds(static_cast<int64_t>(std::nearbyint(_delayOpenDoors * 1000.0)));
  // The default 0.1 gives 100 ms; 0.0625 gives 62.5, which becomes 62.
  scene().GetSystem<engine::MainThreadDispatcher>().Delay(*this, delay, [this] { SwingOpen(); });
}

void WoodClosetDestroy::SwingOpen() {
  if (_isDestroyWhenOpening) {
    // Calls SplinterDoor directly, so the limit between hits neither blocks these pieces nor is
    // restarted by them.
    SplinterDoor(_piecesDoorLeft);
    SplinterDoor(_piecesDoorRight);
  }
  if (_animOpenDoors) _animOpenDoors->Play(_nameAnimOpenDoors);
}

void WoodClosetDestroy::CheckPieces(engine::LoadContext& context) const {
  CheckPropPieces(context, {{"_piecesDoorLeft", _piecesDoorLeft.size()},
                            {"_piecesDoorRight", _piecesDoorRight.size()}});
}

}  // namespace Game

namespace Game {

void WoodClosetDestroy::Reflect(::engine::TypeBuilder<WoodClosetDestroy>& type) {
  type.Base<ObjectGettingDamage>()
      .Field("_animOpenDoors", &WoodClosetDestroy::_animOpenDoors)
      .Field("_piecesDoorLeft", &WoodClosetDestroy::_piecesDoorLeft)
      .Field("_piecesDoorRight", &WoodClosetDestroy::_piecesDoorRight)
      .Field("_nameAnimOpenDoors", &WoodClosetDestroy::_nameAnimOpenDoors)
      .Field("_isDestroyWhenOpening", &WoodClosetDestroy::_isDestroyWhenOpening)
      .Field("_delayOpenDoors", &WoodClosetDestroy::_delayOpenDoors)
      .Field("OnDestroyPieceDoor", &WoodClosetDestroy::OnDestroyPieceDoor)
      .Operation("OpenDoors", &WoodClosetDestroy::OpenDoors)
      .Check(&WoodClosetDestroy::CheckPieces);
}

}  // namespace Game
