/*
 * Streams samples behind a header whose sizes are not known until the end. Creation writes the
 * header with zero sizes, each write appends samples and counts their frames, and closing goes
 * back to the start to write the header again. Both sizes derive from the frame count, so it grows
 * only after a write succeeded.
 */
#include "engine/audio/wav_writer.h"

#include <bit>
#include <cstring>
#include <string>

namespace engine {
namespace {

void PutLe32(char* p, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<char>(value >> (8 * i) & 0xFF);
}
void PutLe16(char* p, uint16_t value) {
  p[0] = static_cast<char>(value & 0xFF);
  p[1] = static_cast<char>(value >> 8);
}

constexpr int kHeaderBytes = 44;

}  // namespace

WavWriter::WavWriter(std::filesystem::path file, int sampleRate, int channels)
    : file_(std::move(file)), sampleRate_(sampleRate), channels_(channels) {}

Result<std::unique_ptr<WavWriter>> WavWriter::Create(const std::filesystem::path& file,
                                                     int sampleRate, int channels) {
  using Created = Result<std::unique_ptr<WavWriter>>;
  // The constructor is private, which std::make_unique cannot reach.
  std::unique_ptr<WavWriter> writer(new WavWriter(file, sampleRate, channels));
  writer->out_.open(file, std::ios::binary | std::ios::trunc);
  if (!writer->out_) return Created::Failure(file.string() + ": cannot be written");
  writer->WriteHeader();
  if (!writer->out_) return Created::Failure(file.string() + ": cannot be written");
  return writer;
}

WavWriter::~WavWriter() {
  Close();
}

void WavWriter::WriteHeader() {
  const uint32_t dataBytes = static_cast<uint32_t>(frames_ * channels_ * 2);
  char header[kHeaderBytes];
  std::memcpy(header, "RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
  PutLe32(header + 4, 36 + dataBytes);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  PutLe32(header + 16, 16);
  PutLe16(header + 20, 1);
  PutLe16(header + 22, static_cast<uint16_t>(channels_));
  PutLe32(header + 24, static_cast<uint32_t>(sampleRate_));
  PutLe32(header + 28, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
  PutLe16(header + 32, static_cast<uint16_t>(channels_ * 2));
  PutLe16(header + 34, 16);
  std::memcpy(header + 36, "data", 4);
  PutLe32(header + 40, dataBytes);
  out_.seekp(0);
  out_.write(header, kHeaderBytes);
  // Back to the end, or the next samples would overwrite those already there.
  out_.seekp(0, std::ios::end);
}

Status WavWriter::Write(const int16_t* samples, int64_t frames) {
  if (closed_) return Status::Failure(file_.string() + ": written after it was closed");
  if (frames <= 0) return {};
  // The header's sizes are 32-bit: a WAV file holds at most 4 GB of samples.
  const int64_t frameBytes = int64_t{2} * channels_;
  // Checked before anything is written, so the 32-bit sizes cannot wrap. At 44100 Hz stereo, with
  // 4 bytes a frame, the message says 405 minutes.
  if ((frames_ + frames) * frameBytes > int64_t{UINT32_MAX} - kHeaderBytes)
    return Status::Failure(file_.string() + ": a WAV file holds at most 4 GB of sound (" +
                           std::to_string(UINT32_MAX / frameBytes / sampleRate_ / 60) +
                           " minutes here)");
  // WAV stores little-endian samples, as this machine does.
  static_assert(std::endian::native == std::endian::little);
  out_.write(reinterpret_cast<const char*>(samples),
             static_cast<std::streamsize>(frames * channels_ * sizeof(int16_t)));
  if (!out_) return Status::Failure(file_.string() + ": writing the sound failed");
  frames_ += frames;
  return {};
}

Status WavWriter::Close() {
  if (closed_) return {};
  // Set first, so that after a failed close the destructor does not try again.
  closed_ = true;
  WriteHeader();
  out_.close();
  if (!out_) return Status::Failure(file_.string() + ": finishing the sound file failed");
  return {};
}

}  // namespace engine
