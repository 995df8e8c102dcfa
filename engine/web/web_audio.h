#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/result.h"

namespace engine {

class Scene;

// The page's sound: a Web Audio context fed by the scene's mixer. After every frame it mixes
// just enough to keep about two frames of sound scheduled ahead of the context's clock, as the
// desktop's sound card queue does; mixing stays on the game's thread, so the page plays exactly
// what a file recording of the same calls would hold. Browsers start a context only after a
// touch or a click: until then the schedule stays full and the mixer waits.
class WebAudio {
 public:
  static constexpr int kSampleRate = 44100;

  // Fails when the browser has no Web Audio; the game then plays on silent.
  static Result<std::unique_ptr<WebAudio>> Open(Scene& scene);
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // After a frame of `realSeconds`: tops up the schedule.
  void AfterFrame(float realSeconds);
  // The page hidden stops the context's clock; shown, it runs on.
  void SetSuspended(bool suspended);

 private:
  explicit WebAudio(Scene& scene);

  Scene& scene_;
  std::vector<int16_t> buffer_;
};

}  // namespace engine
