#pragma once

#include <cstdint>

#include "engine/core/enum_table.h"

namespace engine {
class Clock;
}

namespace EngineHelpers {

enum class TimerState : int32_t { Disabled = 0, Running = 1, Elapsed = 2, Paused = 3 };
ENGINE_ENUM(TimerState, Disabled, Running, Elapsed, Paused)

// A count-up timer that never advances by itself: its owner calls one of the update methods
// once per frame or step, with the clock whose step it wants to count. It elapses once the
// counted time is strictly greater than its duration.
class Timer {
 public:
  // `realTime` is only recorded for the owner; the start is read from the clock's real time.
  void Start(float duration, bool realTime, const engine::Clock& clock);
  // Disabled; the counted time and the duration stay.
  void Stop() { m_state = TimerState::Disabled; }
  // Running or elapsed timers pause; others are left alone.
  void Pause();
  // A paused timer runs again, even one that had elapsed before the pause.
  void Unpause();

  // By the frame's game-time step (slowed by slow motion).
  void Update(const engine::Clock& clock);
  // By the frame's real-time step.
  void UpdateUnscaled(const engine::Clock& clock);
  // By the physics step in game time.
  void UpdateFixed(const engine::Clock& clock);
  // By the real time one physics step takes: the step divided by the time scale.
  void UpdateFixedUnscaled(const engine::Clock& clock);
  void UpdateInternal(float deltaTime);
  // Running only: the real time since Start, read absolutely, so time spent paused counts.
  void UpdateRealTime(const engine::Clock& clock);

  // Lengthens the timer; the counted time and the state stay as they are.
  void AddTime(float duration) { m_duration += duration; }

  bool Elapsed() const { return m_state == TimerState::Elapsed; }
  TimerState State() const { return m_state; }
  // 1 when disabled or of zero length, otherwise the counted share of the duration in [0, 1].
  float Progress() const;
  float Duration() const { return m_duration; }
  float TimeSpent() const { return m_timer; }
  bool RealTime() const { return m_realTime; }

 private:
  void CheckElapsed();

  TimerState m_state = TimerState::Disabled;
  float m_timer = 0.0f;
  float m_duration = 0.0f;
  bool m_realTime = false;
  float m_realTimeStarted = 0.0f;
};

}  // namespace EngineHelpers
