/*
 * Runs the scene's phases in order for each frame and decides when the game is told of a pause.
 * Between phases CoverBegun is asked, and a true answer means the pause has just been sent and
 * EndCoveredFrame finishes the frame in place of the remaining game phases. EndCoveredFrame also
 * withdraws the cover's reason for pausing once the cover is gone.
 */
#include "engine/core/application.h"

namespace engine {

Application::Application(std::unique_ptr<TimeSource> timeSource, uint64_t seed)
    : timeSource_(std::move(timeSource)), scene_(SceneMode::Live, seed) {}

void Application::RunFrame() {
  // CoverBegun is tried first so that a cover raised between frames gets its pause sent before the
  // covered frame runs.
  if (CoverBegun() || scene_.covered()) {
    RunCoveredFrame();
    return;
  }
  Clock& clock = scene_.clock();
  clock.BeginFrame(timeSource_->NextFrameDelta());
  if (inputHook_) inputHook_();
  scene_.RunInput();
  if (CoverBegun()) return EndCoveredFrame();
  // The step is read again before each step, so a change made during one applies to the next.
  while (clock.TakeFixedStep())
    scene_.RunFixedStep(clock.fixedDeltaTime());
  clock.EndFixedSteps();
  if (CoverBegun()) return EndCoveredFrame();
  scene_.RunStartsAndUpdates();
  if (CoverBegun()) return EndCoveredFrame();
  scene_.RunRoutinesAndSystems();
  if (CoverBegun()) return EndCoveredFrame();
  scene_.RunLateUpdates();
  scene_.RunEndOfFrame();
  // A cover raised in the last phases still needs its pause sent; no game phase is left to skip,
  // so the result is dropped.
  CoverBegun();
  if (renderHook_) renderHook_();
}

bool Application::CoverBegun() {
  if (!scene_.covered() || pausedForCover_) return false;
  pausedForCover_ = true;
  SendPause();
  return true;
}

void Application::RunCoveredFrame() {
  scene_.clock().BeginCoveredFrame(timeSource_->NextFrameDelta());
  if (inputHook_) inputHook_();
  scene_.RunCoveredInput();
  scene_.RunCoveredSystems();
  EndCoveredFrame();
}

void Application::EndCoveredFrame() {
  scene_.RunCoveredLateUpdates();
  scene_.RunCoveredEndOfFrame();
  if (renderHook_) renderHook_();
  if (scene_.covered() || !pausedForCover_) return;
  pausedForCover_ = false;
  SendPause();
}

void Application::RunFrames(int64_t count) {
  for (int64_t i = 0; i < count && !quitting_; ++i)
    RunFrame();
}

void Application::RunSeconds(double seconds) {
  // The tolerance stops a sum rounded just below the end from costing an extra frame.
  const double end = scene_.clock().unscaledTime() + seconds - 1e-9;
  while (scene_.clock().unscaledTime() < end && !quitting_)
    RunFrame();
}

void Application::Pause() {
  pausedByFrontEnd_ = true;
  SendPause();
}

void Application::Resume() {
  pausedByFrontEnd_ = false;
  SendPause();
}

void Application::SendPause() {
  const bool paused = pausedByFrontEnd_ || pausedForCover_;
  if (paused == paused_) return;
  // Stored before the scene is told, so a nested call with the same outcome returns above.
  paused_ = paused;
  scene_.SendApplicationPause(paused);
}

void Application::Quit() {
  if (quitting_) return;
  quitting_ = true;
  scene_.SendApplicationQuit();
}

}  // namespace engine
