#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/BotSkill.h"
#include "engine/core/result.h"
#include "engine/platform/screen.h"

namespace app {

// A frame to capture: the first frame whose game time reaches `at` seconds.
struct ScreenshotRequest {
  std::filesystem::path file;
  double at = 0.0;
};

// What one run of graverun was asked to do.
struct Options {
  bool help = false;
  bool headless = false;
  // At most one of the two; neither means the run goes on until it is stopped.
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  double fps = 60.0;
  std::optional<std::string> dataDir;
  std::optional<uint64_t> seed;
  int width = 540;
  int height = 960;
  // A notch and a home bar to lay the screens out around, as a phone reports them.
  engine::SafeInsets safeInsets;
  std::optional<std::filesystem::path> assetsDir;
  std::optional<std::filesystem::path> script;
  bool autoplay = false;
  BotSkillLevel botSkill = BotSkillLevel::Average;
  // A scene of assets/scenes/ by name (no extension) instead of the game's own.
  std::optional<std::string> scene;
  std::optional<std::filesystem::path> summary;
  std::vector<ScreenshotRequest> screenshots;
  // Headless only: the run's mixed sound as a 16-bit stereo WAV file.
  std::optional<std::filesystem::path> audioOut;
};

// Process exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRunFailed = 1;
// Bad flags, or input files (the script) that are wrong before the run starts.
inline constexpr int kExitBadInput = 2;

inline constexpr int kMinScreenSide = 64;
inline constexpr int kMaxScreenSide = 8192;

// The arguments after the program name. Flags take their value as the next argument or after
// '='. The error names the flag and what is wrong with its value.
engine::Result<Options> ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText(std::string_view program);

// The scene file the run starts, relative to the assets folder.
std::string SceneFile(const Options& options);

// Frames the run lasts at its frame rate; no value for a run without an end.
std::optional<int64_t> FrameBudget(const Options& options);

// The assets folder: the flag, else the environment variable GRAVERUN_ASSETS_DIR, else the
// source tree's folder the binary was built from.
std::filesystem::path ResolveAssetsFolder(const Options& options);

}  // namespace app
