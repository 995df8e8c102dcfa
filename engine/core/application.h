#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/scene.h"

namespace engine {

// The frame loop. One frame:
//   1. the front end's input hook, then the scene's input phase (UI events);
//   2. fixed steps while the game-time accumulator allows: FixedUpdate, then the systems'
//      step (physics and its contact callbacks);
//   3. Start of newly active components, then Update;
//   4. routines waiting for a frame, time or a condition; the systems' frame update (tweens);
//   5. LateUpdate;
//   6. end-of-frame routines, the destroy queue, then the render hook.
// While a platform overlay covers the scene (Scene::Cover, a full-screen ad) the game gets its
// pause, as a phone pauses an app under an ad, and the frames that follow are covered frames:
// real time passes and the front end's input hook, the overlay's systems and components and the
// render hook run, but no game time passes and nothing of the game updates. A cover that begins
// during a frame ends that frame's game phases at the next phase. When the overlay goes the game
// gets its resume, and the next frame is a normal one.
class Application {
 public:
  explicit Application(std::unique_ptr<TimeSource> timeSource, uint64_t seed = 0);

  Scene& scene() { return scene_; }
  Clock& clock() { return scene_.clock(); }

  void SetInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }
  void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

  void RunFrame();
  void RunFrames(int64_t count);
  // Frames until `seconds` of real time have passed (with a fixed source: exact frame counts).
  void RunSeconds(double seconds);

  // What a phone sends when the game goes to the background, comes back, or ends. The game is
  // paused while either the front end or a cover says so, and resumes once neither does.
  void Pause();
  void Resume();
  void Quit();
  bool paused() const { return paused_; }
  bool quitting() const { return quitting_; }

 private:
  // True, after sending the pause when the scene just became covered.
  bool CoverBegun();
  // Sends the pause or the resume when the two reasons together changed it.
  void SendPause();
  void RunCoveredFrame();
  void EndCoveredFrame();

  std::unique_ptr<TimeSource> timeSource_;
  Scene scene_;
  std::function<void()> inputHook_;
  std::function<void()> renderHook_;
  bool paused_ = false;
  bool quitting_ = false;
  bool pausedByFrontEnd_ = false;
  bool pausedForCover_ = false;
};

}  // namespace engine
