/*
 * Checks reading sound files from disk: decoding the samples, and getting the length through a
 * separate call. One test writes a WAV file and reads it back, one feeds in malformed or absent
 * files, and one finds an Ogg clip by name and decodes it. Failures come back as results with an
 * error text, which the tests search for fragments.
 */
#include "engine/audio/audio_file.h"

#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/wav_writer.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

TEST(AudioFile, AWrittenWavReadsBackExactlyAndItsHeaderGivesTheLength) {
  testsupport::TempFolder folder;
  const std::filesystem::path file = folder / "tone.wav";
  std::vector<int16_t> samples;
  // Interleaved stereo, 441 frames of two samples. The largest product is 881 * 71 = 62551, so the
  // values climb from -32768 to 29783 without wrapping.
  for (int i = 0; i < 2 * 441; ++i)
    samples.push_back(static_cast<int16_t>(i * 71 % 65536 - 32768));
  {
    Result<std::unique_ptr<WavWriter>> writer = WavWriter::Create(file, 44100, 2);
    ASSERT_TRUE(writer) << writer.error();
    // Write counts frames, not samples: 300 frames use up 600 values, so the second call starts at
    // offset 600 and its 141 frames take the remaining 282.
    ASSERT_TRUE(writer.value()->Write(samples.data(), 300).ok());
    ASSERT_TRUE(writer.value()->Write(samples.data() + 600, 141).ok());
    ASSERT_TRUE(writer.value()->Close().ok());
  }
  Result<AudioClip> clip = ReadAudioFile(file);
  ASSERT_TRUE(clip) << clip.error();
  EXPECT_EQ(clip.value().channels, 2);
  EXPECT_EQ(clip.value().sampleRate, 44100);
  ASSERT_EQ(clip.value().samples.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    ASSERT_EQ(clip.value().samples[i] * 32768.0f, samples[i]) << i;
  Result<double> length = ReadAudioFileLength(file);
  ASSERT_TRUE(length) << length.error();
  EXPECT_DOUBLE_EQ(length.value(), 0.01);
}

TEST(AudioFile, BadFilesNameTheFileAndWhatIsWrong) {
  testsupport::TempFolder folder;
  const auto write = [&](const char* name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the path is returned.
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return folder / name;
  };
  struct Case {
    std::filesystem::path file;
    const char* expected;
  };
  // The RIFF case passes its length of 12 because the string holds zero bytes, at which a plain
  // literal conversion would stop.
  const Case cases[] = {
      {write("text.wav", "hello, not a sound"), "not a RIFF/WAVE file"},
      {write("nodata.wav", std::string("RIFF\x04\0\0\0WAVE", 12)), "no format chunk"},
      {write("bad.ogg", "OggS but not really"), "not a readable OGG Vorbis file"},
      {folder / "missing.wav", "cannot be opened"},
  };
  for (const Case& c : cases) {
    Result<AudioClip> clip = ReadAudioFile(c.file);
    ASSERT_FALSE(clip) << c.file;
    EXPECT_NE(clip.error().find(c.file.filename().string()), std::string::npos) << clip.error();
    EXPECT_NE(clip.error().find(c.expected), std::string::npos) << clip.error();
  }
}

TEST(AudioFile, AnOggClipDecodesToTheLengthItsHeaderGives) {
  const std::filesystem::path audio = std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets/audio";
  const std::optional<std::filesystem::path> file = FindAudioClipFile(audio, "ui_click");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->extension(), ".ogg");
  Result<AudioClip> clip = ReadAudioFile(*file);
  ASSERT_TRUE(clip) << clip.error();
  Result<double> length = ReadAudioFileLength(*file);
  ASSERT_TRUE(length) << length.error();
  // One sample frame at 44100 Hz lasts about 23 microseconds, so this tolerance does not let the
  // two lengths differ by even one frame.
  EXPECT_NEAR(clip.value().seconds(), length.value(), 1e-6);
  EXPECT_EQ(clip.value().sampleRate, 44100);
  EXPECT_FALSE(FindAudioClipFile(audio, "no_such_clip"));
}

}  // namespace
}  // namespace engine
