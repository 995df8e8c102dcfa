#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/enum_table.h"
#include "engine/core/scene_system.h"

namespace engine {

class Scene;

// The vibration patterns a phone's haptics offer, in their platform order.
enum class HapticPattern {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None
};
ENGINE_ENUM(HapticPattern, Selection, Success, Warning, Failure, LightImpact, MediumImpact,
            HeavyImpact, RigidImpact, SoftImpact, None)

struct HapticPlay {
  HapticPattern pattern = HapticPattern::None;
  double time = 0.0;          // game time
  double unscaledTime = 0.0;  // real time
  int64_t frame = 0;
};

// The haptics of the device. Headless there is no motor: the system keeps a record of what was
// played (the latest kRecordLimit plays) for tests and the debug overlay. The pattern None
// plays nothing and is not recorded. Throttling and the player's vibration switch are the
// game's business.
class Haptics : public SceneSystem {
 public:
  static constexpr size_t kRecordLimit = 4096;

  explicit Haptics(Scene& scene) : scene_(scene) {}

  void Play(HapticPattern pattern);

  const std::deque<HapticPlay>& played() const { return played_; }
  // Every play since the start, also those that fell out of the record.
  int64_t playCount() const { return playCount_; }
  void ClearRecord() { played_.clear(); }

 private:
  Scene& scene_;
  std::deque<HapticPlay> played_;
  int64_t playCount_ = 0;
};

}  // namespace engine
