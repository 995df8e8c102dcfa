/*
 * Sound is pushed rather than pulled: SDL gets no callback, and AfterFrame asks how much is still
 * queued and mixes only the shortfall. Open must succeed before anything is mixed, as it also
 * starts the scene's mixer.
 */
#include "engine/window/audio_device.h"

#include <algorithm>

#include <SDL.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/scene.h"
#include "engine/render/audio_system.h"

namespace engine {
namespace {

// The card's own buffer; small, since our queue in front of it absorbs the frame's jitter.
constexpr Uint16 kDeviceFrames = 512;
// Queued ahead: two frames of the current frame rate and a margin, within these bounds.
constexpr int kMinQueuedFrames = 1024;
// A fifth of a second, 8820 frames, caps the delay that one slow frame can build up.
constexpr int kMaxQueuedFrames = AudioDevice::kSampleRate / 5;
constexpr int kBytesPerFrame = AudioMixer::kChannels * static_cast<int>(sizeof(int16_t));

}  // namespace

AudioDevice::AudioDevice(Scene& scene, uint32_t device, std::string driver)
    : scene_(scene), device_(device), driver_(std::move(driver)) {}

Result<std::unique_ptr<AudioDevice>> AudioDevice::Open(Scene& scene) {
  using Opened = Result<std::unique_ptr<AudioDevice>>;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return Opened::Failure(std::string("SDL audio does not start: ") + SDL_GetError());
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = AudioMixer::kChannels;
  wanted.samples = kDeviceFrames;
  wanted.callback = nullptr;  // fed through SDL_QueueAudio
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts to whatever the card takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device == 0) {
    // Copied before the shutdown, which could replace SDL's error text.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Opened::Failure("no sound device: " + reason);
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  // Started only once the device is open, so a failed Open leaves the mixer untouched. SDL opens
  // devices paused, hence the call after it.
  scene.GetSystem<AudioSystem>().StartMixing(kSampleRate);
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<AudioDevice>(new AudioDevice(scene, device, driver ? driver : "?"));
}

AudioDevice::~AudioDevice() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::AfterFrame(float realSeconds) {
  AudioMixer* mixer = scene_.GetSystem<AudioSystem>().mixer();
  if (!mixer) return;
  const int frameFrames = static_cast<int>(std::max(realSeconds, 0.0f) * kSampleRate);
  // At 60 frames a second a frame is about 735 samples per channel, so about 1982 are wanted; with
  // 1500 queued, some 482 are mixed. A stall of 0.25 s would ask for 22562 and is held to 8820.
  const int wanted =
      std::clamp(2 * frameFrames + kDeviceFrames, kMinQueuedFrames, kMaxQueuedFrames);
  const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_)) / kBytesPerFrame;
  const int frames = wanted - queued;
  // Nothing is taken back from a queue that is too long; it simply drains.
  if (frames <= 0) return;
  buffer_.resize(static_cast<size_t>(frames) * AudioMixer::kChannels);
  mixer->Mix(buffer_.data(), frames);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(int16_t)));
}

}  // namespace engine
