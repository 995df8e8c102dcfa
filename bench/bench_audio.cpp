// The mixer's cost: 32 voices (the loud moment of a fight: shots, groans, breaking props and
// the music) mixed for one 60 fps frame of sound, 735 stereo frames at 44.1 kHz. The counter
// "cpu_percent" is the share of one core that mixing takes while the sound plays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;

std::shared_ptr<const engine::AudioClip> Noise(int channels, float seconds, uint32_t seed) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->channels = channels;
  clip->samples.resize(static_cast<size_t>(seconds * kRate) * channels);
  for (float& sample : clip->samples) {
    seed = seed * 1664525u + 1013904223u;
    sample = static_cast<float>(seed >> 8) / 16777216.0f * 0.2f - 0.1f;
  }
  return clip;
}

void MixVoices(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  engine::AudioMixer mixer(kRate);
  auto mono = Noise(1, 2.0f, 1);
  auto stereo = Noise(2, 2.0f, 2);
  for (int i = 0; i < voices; ++i) {
    // A third plays at its own pitch (resampled), as drifting shots and varied groans do.
    const float pitch = i % 3 == 0 ? 1.0f + 0.01f * i : 1.0f;
    mixer.Play(i % 4 == 0 ? stereo : mono, {0.5f, pitch, true});
  }
  std::vector<int16_t> out(kFrameSamples * engine::AudioMixer::kChannels);
  for (auto _ : state) {
    mixer.Mix(out.data(), kFrameSamples);
    benchmark::DoNotOptimize(out.data());
  }
  // Each iteration is 1/60 s of sound; inverted as a rate, this is 100 * CPU time / sound time.
  state.counters["cpu_percent"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 6000.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MixVoices)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

}  // namespace
