/*
 * Turns WAV and OGG Vorbis files into float clips, or into just a length in seconds. The extension
 * ".ogg" selects stb_vorbis and everything else goes to the WAV reader. For WAV, the whole file is
 * read into memory, its chunks are checked into a layout, and that layout then drives either the
 * sample conversion or the length arithmetic. Failures come back as failed results; the chunk
 * parser sees only bytes, so its callers put the file name in front of its messages.
 */
#include "engine/audio/audio_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

using Clip = Result<AudioClip>;
using Length = Result<double>;

std::string Named(const std::filesystem::path& file, const std::string& message) {
  return file.string() + ": " + message;
}

// Each byte is widened to unsigned before the shift: as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
  return uint16_t(p[0] | p[1] << 8);
}

struct WavLayout {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
  bool isFloat = false;
  // Zero also means that no data chunk was found; a real body starts at byte 20 or later, after
  // the 12-byte file header and an 8-byte chunk header.
  size_t dataOffset = 0;
  size_t dataBytes = 0;
};

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Walks the RIFF chunks for "fmt " and "data"; the error says what is wrong.
Result<WavLayout> ParseWav(const std::vector<unsigned char>& bytes) {
  using Parsed = Result<WavLayout>;
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Parsed::Failure("not a RIFF/WAVE file");
  WavLayout layout;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    const size_t size = Le32(chunk + 4);
    const size_t body = at + 8;
    if (body + size > bytes.size()) {
      // A data chunk cut short (an unfinished recording) keeps what is there.
      if (std::memcmp(chunk, "data", 4) != 0) return Parsed::Failure("a chunk runs past the end");
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below fill the first 16 bytes of the body, so a shorter chunk would have
      // them read from whatever follows it.
      if (size < 16) return Parsed::Failure("the format chunk is too short");
      uint16_t format = Le16(chunk + 8);
      layout.channels = Le16(chunk + 10);
      layout.sampleRate = static_cast<int>(Le32(chunk + 12));
      layout.bits = Le16(chunk + 22);
      // The extensible form keeps the actual format in the first two bytes of its subformat field,
      // at body offset 24, hence the 26 bytes needed.
      if (format == kFormatExtensible && size >= 26) format = Le16(chunk + 32);
      if (format != kFormatPcm && format != kFormatFloat)
        return Parsed::Failure("format " + std::to_string(format) + " is neither PCM nor float");
      layout.isFloat = format == kFormatFloat;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Parsed::Failure("the data chunk comes before the format chunk");
      layout.dataOffset = body;
      layout.dataBytes = std::min(size, bytes.size() - body);
      break;
    }
    // Chunks are padded to an even length: after a body of 5 bytes the next header starts 6 bytes
    // on. Without the pad every later chunk would be misread.
    at = body + size + (size & 1);
  }
  if (!haveFormat) return Parsed::Failure("no format chunk");
  if (layout.dataOffset == 0) return Parsed::Failure("no data chunk");
  // These checks also protect the callers, which divide by the channel count, the bytes per sample
  // and the sample rate; none of them can be zero in a layout that is returned.
  if (layout.channels != 1 && layout.channels != 2)
    return Parsed::Failure(std::to_string(layout.channels) + " channels (mono or stereo only)");
  if (layout.sampleRate < 8000 || layout.sampleRate > 192000)
    return Parsed::Failure("sample rate " + std::to_string(layout.sampleRate) + " Hz");
  const bool bitsOk = layout.isFloat ? layout.bits == 32
                                     : (layout.bits == 8 || layout.bits == 16 ||
                                        layout.bits == 24 || layout.bits == 32);
  if (!bitsOk) return Parsed::Failure(std::to_string(layout.bits) + "-bit samples");
  return layout;
}

float WavSample(const unsigned char* p, const WavLayout& layout) {
  if (layout.isFloat) {
    float value;
    // Copied bytewise because the sample may sit at an address that is not aligned for a float.
    std::memcpy(&value, p, sizeof value);
    return value;
  }
  switch (layout.bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes 127/128.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(Le16(p)) / 32768.0f;
    case 24: {
      // The three bytes go to the top of the word so that the shift back down extends the sign: FF
      // FF FF becomes 0xFFFFFF00, which is -256, and then -1.
      const uint32_t bits = uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24;
      return static_cast<float>(static_cast<int32_t>(bits) >> 8) / 8388608.0f;
    }
    default:
      // Divided as a double, since a float cannot hold all 32 bits; the value is rounded once, at
      // the end.
      return static_cast<float>(static_cast<int32_t>(Le32(p)) / 2147483648.0);
  }
}

Result<std::vector<unsigned char>> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Result<std::vector<unsigned char>>::Failure(Named(file, "cannot be opened"));
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
}

Clip ReadWav(const std::filesystem::path& file) {
  Result<std::vector<unsigned char>> bytes = ReadBytes(file);
  // This error already names the file, unlike the parser's below.
  if (!bytes) return Clip::Failure(bytes.error());
  Result<WavLayout> layout = ParseWav(bytes.value());
  if (!layout) return Clip::Failure(Named(file, layout.error()));
  const WavLayout& wav = layout.value();
  const size_t step = static_cast<size_t>(wav.bits / 8);
  // Rounds down to whole frames: 10 bytes of 16-bit stereo are 5 samples, of which 4 are kept.
  const size_t count = wav.dataBytes / step / wav.channels * wav.channels;
  AudioClip clip;
  clip.sampleRate = wav.sampleRate;
  clip.channels = wav.channels;
  clip.samples.resize(count);
  const unsigned char* data = bytes.value().data() + wav.dataOffset;
  for (size_t i = 0; i < count; ++i)
    clip.samples[i] = WavSample(data + i * step, wav);
  return clip;
}

Clip ReadOgg(const std::filesystem::path& file) {
  int channels = 0;
  int rate = 0;
  short* decoded = nullptr;
  const int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &decoded);
  if (frames < 0 || !decoded)
    return Clip::Failure(Named(file, "is not a readable OGG Vorbis file"));
  AudioClip clip;
  clip.sampleRate = rate;
  clip.channels = channels;
  const bool supported = channels == 1 || channels == 2;
  if (supported) {
    // The decoder counts frames, so a stereo file holds twice as many samples.
    clip.samples.resize(static_cast<size_t>(frames) * channels);
    for (size_t i = 0; i < clip.samples.size(); ++i)
      clip.samples[i] = decoded[i] / 32768.0f;
  }
  // The decoder allocated this buffer and leaves it to the caller to free, so an unsupported
  // channel count is reported only after this.
  std::free(decoded);
  if (!supported)
    return Clip::Failure(Named(file, std::to_string(channels) + " channels (mono or stereo only)"));
  return clip;
}

Length OggLength(const std::filesystem::path& file) {
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
  if (!vorbis) return Length::Failure(Named(file, "is not a readable OGG Vorbis file"));
  // Both figures are taken before the close, which frees the decoder.
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  const unsigned frames = stb_vorbis_stream_length_in_samples(vorbis);
  stb_vorbis_close(vorbis);
  if (info.sample_rate == 0) return Length::Failure(Named(file, "has no sample rate"));
  return static_cast<double>(frames) / info.sample_rate;
}

Length WavLength(const std::filesystem::path& file) {
  Result<std::vector<unsigned char>> bytes = ReadBytes(file);
  if (!bytes) return Length::Failure(bytes.error());
  Result<WavLayout> layout = ParseWav(bytes.value());
  if (!layout) return Length::Failure(Named(file, layout.error()));
  const WavLayout& wav = layout.value();
  // The integer divisions drop a partial last frame just as ReadWav does, so the length agrees
  // with that of the decoded clip.
  const double frames = static_cast<double>(wav.dataBytes / (wav.bits / 8) / wav.channels);
  return frames / wav.sampleRate;
}

bool IsOgg(const std::filesystem::path& file) {
  return file.extension() == ".ogg";
}

}  // namespace

Result<AudioClip> ReadAudioFile(const std::filesystem::path& file) {
  return IsOgg(file) ? ReadOgg(file) : ReadWav(file);
}

Result<double> ReadAudioFileLength(const std::filesystem::path& file) {
  return IsOgg(file) ? OggLength(file) : WavLength(file);
}

std::optional<std::filesystem::path> FindAudioClipFile(const std::filesystem::path& folder,
                                                       std::string_view name) {
  // An empty name would otherwise look for a file called just ".ogg".
  if (name.empty()) return std::nullopt;
  for (std::string_view extension : kAudioFileExtensions) {
    std::filesystem::path file = folder / (std::string(name) + std::string(extension));
    // With an error code, a path that cannot be examined counts as absent and does not throw.
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return std::nullopt;
}

}  // namespace engine
