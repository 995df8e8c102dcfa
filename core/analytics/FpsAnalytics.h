#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"

namespace BaseCore {

// Samples the frame rate while a level is played and, when the level ends, reports its
// minimum, midpoint and maximum in bands; a slow phone is switched to simple visuals.
class FpsAnalytics : public engine::Component {
  ENGINE_TYPE(FpsAnalytics);

  // Below this midpoint rate the game switches to simple visuals.
  static constexpr int kSimpleVisualBelowFps = 45;
  // The band of a value that no band holds when the game sets no frame-rate cap.
  static constexpr int kUncappedGroup = 120;

  // The midpoint computed at the last report.
  int AverageFps() const { return _averageFps; }
  bool IsReading() const { return _isReading; }
  const std::vector<int>& Samples() const { return _listFPS; }

  // A new list of samples for a new level start.
  void StartReading();
  void StopReading();

  // Midpoint of the minimum and maximum, not the mean: what the debug text shows.
  int GetAverageFps() const;
  // Only even samples count; 0 with fewer than two samples or no even one.
  int GetMinFps() const;
  int GetMaxFps() const;
  // The upper bound of the first band holding the value, capped by the target frame rate.
  int ValueToGroup(int value) const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandlerStartReading();
  void HandlerFinish();
  engine::Routine Reading();

  float _readingInterval = 1.0f;
  // Bands of frame rates: x the lower bound, y the upper bound, both inclusive.
  std::vector<glm::ivec2> _groupsInterval;
  int _averageFps = 0;
  bool _isSentAnalytics = false;
  bool _isReading = false;
  std::vector<int> _listFPS;
  engine::RoutineHandle _reading;
};
ENGINE_REGISTER(FpsAnalytics)

}  // namespace BaseCore
