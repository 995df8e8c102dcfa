/*
 * Counts time up to a duration, fed by whichever update method the owner calls. The stepped
 * updates add to the count through UpdateInternal, while UpdateRealTime overwrites it with the
 * time since Start, so mixing the two loses the added steps. Both count only while Running and
 * finish in CheckElapsed.
 */
#include "helpers/Timer.h"

#include <algorithm>

#include "engine/core/clock.h"

namespace EngineHelpers {

void Timer::Start(float duration, bool realTime, const engine::Clock& clock) {
  m_state = TimerState::Running;
  m_timer = 0.0f;
  m_duration = duration;
  m_realTime = realTime;
  // Stored whatever `realTime` says, so UpdateRealTime has a valid origin for every started timer.
  m_realTimeStarted = static_cast<float>(clock.unscaledTime());
}

void Timer::Pause() {
  // A disabled timer is left out, so Unpause cannot bring a stopped one to life.
  if (m_state == TimerState::Running || m_state == TimerState::Elapsed)
    m_state = TimerState::Paused;
}

void Timer::Unpause() {
  if (m_state == TimerState::Paused) m_state = TimerState::Running;
}

void Timer::Update(const engine::Clock& clock) {
  UpdateInternal(clock.deltaTime());
}

void Timer::UpdateUnscaled(const engine::Clock& clock) {
  UpdateInternal(clock.unscaledDeltaTime());
}

void Timer::UpdateFixed(const engine::Clock& clock) {
  UpdateInternal(clock.fixedDeltaTime());
}

void Timer::UpdateFixedUnscaled(const engine::Clock& clock) {
  // With time stopped no physics step runs, so there is no real time per step to count.
  const float scale = clock.timeScale();
  // A step of 0.02 at half speed counts as 0.04 real seconds.
  UpdateInternal(scale > 0.0f ? clock.fixedDeltaTime() / scale : 0.0f);
}

void Timer::UpdateInternal(float deltaTime) {
  if (m_state != TimerState::Running) return;
  m_timer += deltaTime;
  CheckElapsed();
}

void Timer::UpdateRealTime(const engine::Clock& clock) {
  if (m_state != TimerState::Running) return;
  m_timer = static_cast<float>(clock.unscaledTime()) - m_realTimeStarted;
  CheckElapsed();
}

float Timer::Progress() const {
  // The zero test also guards the division below.
  if (m_state == TimerState::Disabled || m_duration == 0.0f) return 1.0f;
  return std::clamp(m_timer / m_duration, 0.0f, 1.0f);
}

void Timer::CheckElapsed() {
  // With a duration of 2, a count of exactly 2 still runs. Once elapsed, counting stops, so the
  // count keeps its overshoot and AddTime alone does not restart it.
  if (m_timer > m_duration) m_state = TimerState::Elapsed;
}

}  // namespace EngineHelpers
