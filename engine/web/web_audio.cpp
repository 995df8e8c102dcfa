#include "engine/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/core/scene.h"
#include "engine/render/audio_system.h"

namespace engine {
namespace {

// Scheduled ahead: two frames of the current frame rate and a margin, within these bounds.
constexpr int kMarginFrames = 1024;
constexpr int kMinQueuedFrames = 2048;
// A quarter of a second, so one very long frame does not pile up delay.
constexpr int kMaxQueuedFrames = WebAudio::kSampleRate / 4;

// clang-format off
EM_JS(int, graverun_audio_open, (int rate), {
  const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!Context) return 0;
  const context = new Context({ sampleRate: rate });
  const audio = { context, next: 0 };
  Module.graverunAudio = audio;
  // Browsers keep a new context suspended until the page is touched or clicked, and count a
  // touch only once the finger lifts: a resume on touchstart would be refused.
  const wake = () => { if (context.state === "suspended" && !audio.hidden) context.resume(); };
  for (const name of ["touchend", "click", "keydown"])
    document.addEventListener(name, wake, { capture: true });
  return 1;
});

// Frames still to be played. While the context is not running its clock stands still, so a huge
// number is returned, which makes AfterFrame mix nothing.
EM_JS(int, graverun_audio_queued_frames, (), {
  const audio = Module.graverunAudio;
  if (audio.context.state !== "running") return 1 << 30;
  return Math.max(0, Math.round((audio.next - audio.context.currentTime) * audio.context.sampleRate));
});

EM_JS(void, graverun_audio_play, (const int16_t* samples, int frames), {
  const audio = Module.graverunAudio;
  const context = audio.context;
  const buffer = context.createBuffer(2, frames, context.sampleRate);
  const left = buffer.getChannelData(0);
  const right = buffer.getChannelData(1);
  const pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + frames * 2);
  for (let i = 0; i < frames; ++i) {
    // Samples are interleaved left, right; the division brings 16 bits into -1 to 1, so 16384
    // becomes 0.5.
    left[i] = pcm[2 * i] / 32768;
    right[i] = pcm[2 * i + 1] / 32768;
  }
  const source = context.createBufferSource();
  source.buffer = buffer;
  source.connect(context.destination);
  // Sound that fell behind the clock (a long frame) starts now rather than in the past.
  audio.next = Math.max(audio.next, context.currentTime);
  source.start(audio.next);
  audio.next += frames / context.sampleRate;
});

// The hidden flag keeps a wake event from resuming a context that was suspended on purpose.
EM_JS(void, graverun_audio_suspend, (int suspended), {
  const audio = Module.graverunAudio;
  audio.hidden = !!suspended;
  if (suspended) audio.context.suspend(); else audio.context.resume();
});

EM_JS(void, graverun_audio_close, (), {
  if (Module.graverunAudio) Module.graverunAudio.context.close();
  Module.graverunAudio = null;
});
// clang-format on

}  // namespace

WebAudio::WebAudio(Scene& scene) : scene_(scene) {}

Result<std::unique_ptr<WebAudio>> WebAudio::Open(Scene& scene) {
  using Opened = Result<std::unique_ptr<WebAudio>>;
  // Tried first, so a browser without it leaves the scene's audio untouched.
  if (!graverun_audio_open(kSampleRate)) return Opened::Failure("the browser has no Web Audio");
  scene.GetSystem<AudioSystem>().StartMixing(kSampleRate);
  return std::unique_ptr<WebAudio>(new WebAudio(scene));
}

WebAudio::~WebAudio() {
  graverun_audio_close();
}

void WebAudio::AfterFrame(float realSeconds) {
  AudioMixer* mixer = scene_.GetSystem<AudioSystem>().mixer();
  if (!mixer) return;
  const int frameFrames = static_cast<int>(std::max(realSeconds, 0.0f) * kSampleRate);
  // A game frame lasting 500 sample frames gives 2 * 500 + 1024 = 2024, raised to 2048; with 1500
  // still queued, 548 are mixed.
  const int wanted =
      std::clamp(2 * frameFrames + kMarginFrames, kMinQueuedFrames, kMaxQueuedFrames);
  const int frames = wanted - graverun_audio_queued_frames();
  if (frames <= 0) return;
  buffer_.resize(static_cast<size_t>(frames) * AudioMixer::kChannels);
  mixer->Mix(buffer_.data(), frames);
  graverun_audio_play(buffer_.data(), frames);
}

void WebAudio::SetSuspended(bool suspended) {
  graverun_audio_suspend(suspended ? 1 : 0);
}

}  // namespace engine
