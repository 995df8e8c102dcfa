#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/result.h"

namespace engine {

// Streams 16-bit PCM to a WAV file. The header's sizes are written again at Close (and by the
// destructor), so an unfinished file still opens, as one of zero length.
class WavWriter {
 public:
  static Result<std::unique_ptr<WavWriter>> Create(const std::filesystem::path& file,
                                                   int sampleRate, int channels);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // `frames` frames of interleaved samples.
  Status Write(const int16_t* samples, int64_t frames);
  Status Close();
  int64_t framesWritten() const { return frames_; }

 private:
  WavWriter(std::filesystem::path file, int sampleRate, int channels);
  void WriteHeader();

  std::filesystem::path file_;
  std::ofstream out_;
  int sampleRate_;
  int channels_;
  int64_t frames_ = 0;
  bool closed_ = false;
};

}  // namespace engine
