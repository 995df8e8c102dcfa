/*
 * Collects whole-number frame rates at a fixed interval from the start button to the finish or
 * weapon point, then reports them in one event. HandlerStartReading launches the Reading routine;
 * HandlerFinish stops it, computes the midpoint, sets the simple-visuals flag and sends the banded
 * figures. The sample list is emptied when Reading starts and stays readable after a stop.
 */
#include "core/analytics/FpsAnalytics.h"

#include <algorithm>
#include <cmath>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/SystemSettings.h"
#include "core/analytics/Analytics.h"
#include "engine/core/scene.h"
#include "engine/services/frame_rate_counter.h"
#include "game/GameController.h"
#include "game/Level.h"

namespace BaseCore {

namespace {

bool IsEven(int value) {
  return value % 2 == 0;
}

}  // namespace

void FpsAnalytics::Start() {
  Events::PointFinish.Subscribe(this, &FpsAnalytics::HandlerFinish);
  Events::PointWeapon.Subscribe(this, &FpsAnalytics::HandlerFinish);
  Events::TouchButtonStartLevel.Subscribe(this, &FpsAnalytics::HandlerStartReading);
}

void FpsAnalytics::OnDestroy() {
  Events::PointFinish.Unsubscribe(this, &FpsAnalytics::HandlerFinish);
  Events::PointWeapon.Unsubscribe(this, &FpsAnalytics::HandlerFinish);
  Events::TouchButtonStartLevel.Unsubscribe(this, &FpsAnalytics::HandlerStartReading);
}

void FpsAnalytics::HandlerStartReading() {
  // The button counts only while the game controller is in its initiation state.
  if (Controllers::Game && Controllers::Game->IsInitiation) StartReading();
}

void FpsAnalytics::StartReading() {
  // Ends a reading still under way, so two routines never add to the same list.
  _reading.Stop();
  _isSentAnalytics = false;
  _isReading = true;
  _reading = StartRoutine(Reading());
}

void FpsAnalytics::StopReading() {
  _reading.Stop();
  _isReading = false;
}

engine::Routine FpsAnalytics::Reading() {
  _listFPS = {};
  const engine::FrameRateCounter& counter = scene().GetSystem<engine::FrameRateCounter>();
  while (_isReading) {
    // The wait comes first: at an interval of 1 second, a level of 3.5 seconds gives three
    // samples.
    co_await engine::WaitSeconds(_readingInterval);
    // The default rounding mode sends an exact half to the even neighbour.
    _listFPS.push_back(static_cast<int>(std::lrint(counter.framesPerSecond())));
  }
}

void FpsAnalytics::HandlerFinish() {
  StopReading();
  // Two events lead here, and the first to arrive after a start makes the report; the flag stays
  // set until StartReading clears it.
  if (_isSentAnalytics) return;
  _isSentAnalytics = true;
  _averageFps = GetAverageFps();
  if (SystemSettings* system = App::SystemSettings())
    system->IsSimpleVisual = _averageFps < kSimpleVisualBelowFps;
  const std::string levelName =
      Controllers::Level ? Controllers::Level->NameLevel() : std::string();
  const int levelNumber = Controllers::Game ? Controllers::Game->CurrentLevelNumber() : 0;
  Analytics::FpsLevel(levelName, levelNumber, ValueToGroup(GetMinFps()), ValueToGroup(_averageFps),
                      ValueToGroup(GetMaxFps()));
}

int FpsAnalytics::GetAverageFps() const {
  // Integer division drops a half: 30 and 58 give 44, which is below 45 and selects simple
  // visuals.
  return (GetMinFps() + GetMaxFps()) / 2;
}

int FpsAnalytics::GetMinFps() const {
  if (_listFPS.size() < 2) return 0;
  bool found = false;
  int lowest = 0;
  for (int sample : _listFPS) {
    if (!IsEven(sample)) continue;
    // The first even sample replaces the placeholder 0, which would otherwise always be the
    // minimum. Samples 59, 58, 61 and 60 give 58.
    lowest = found ? std::min(lowest, sample) : sample;
    found = true;
  }
  return lowest;
}

int FpsAnalytics::GetMaxFps() const {
  if (_listFPS.size() < 2) return 0;
  bool found = false;
  int highest = 0;
  for (int sample : _listFPS) {
    if (!IsEven(sample)) continue;
    highest = found ? std::max(highest, sample) : sample;
    found = true;
  }
  return highest;
}

// Bands are tried in list order, so the first match wins where they overlap. With a band of 46 to
// 60, a value of 50 gives 60, or 30 if the target is 30.
int FpsAnalytics::ValueToGroup(int value) const {
  const SystemSettings* system = App::SystemSettings();
  const int target = system ? system->TargetFrameRate : 0;
  for (const glm::ivec2& band : _groupsInterval) {
    if (value < band.x || value > band.y) continue;
    return target != 0 && band.y > target ? target : band.y;
  }
  // Reached when no band holds the value, including when the list is empty; a target of 0 means no
  // cap.
  return target != 0 ? target : kUncappedGroup;
}

}  // namespace BaseCore

namespace BaseCore {

void FpsAnalytics::Reflect(::engine::TypeBuilder<FpsAnalytics>& type) {
  type.Field("_readingInterval", &FpsAnalytics::_readingInterval)
      .Field("_groupsInterval", &FpsAnalytics::_groupsInterval)
      .Operation("StartReading", &FpsAnalytics::StartReading)
      .Operation("StopReading", &FpsAnalytics::StopReading);
}

}  // namespace BaseCore
