/*
 * Turns the argument list into an Options value, or into one error text that names what is wrong.
 * A static table gives each flag a reader that writes into the options; the parser walks the
 * arguments left to right, looks each one up and stops at the first failure. Rules that join
 * several flags wait until the loop is over, so those flags may come in either order; only
 * --screenshot and --at are paired by position. The functions at the end work on the finished
 * options, and FrameBudget relies on the range check made during parsing.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>

namespace app {
namespace {

using ParsedOptions = engine::Result<Options>;

// Accepts the text only if all of it is one number that fits T. std::from_chars skips no spaces,
// takes no leading plus and ignores the locale. For double it does read "inf" and "nan", so the
// callers that need a finite value test for it themselves.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The test on stop refuses trailing characters: "5s" reads as 5 but leaves stop at the "s".
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The quotes keep an empty or blank value visible in an error message.
std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Reads one flag's value into the options; an empty text means it was fine.
using ValueReader = std::function<std::string(std::string_view value, Options& options)>;

// Both bounds are inclusive, and out is written only on success, so a failed read leaves the
// caller's value as it was.
std::string ReadWholeNumber(std::string_view flag, std::string_view value, int64_t min, int64_t max,
                            int64_t& out) {
  const std::optional<int64_t> number = ParseNumber<int64_t>(value);
  if (!number) return std::string(flag) + ": " + Quoted(value) + " is not a whole number";
  // Tested before the range so that -5 for --frames is called negative instead of being compared
  // with a 19-digit upper bound.
  if (*number < 0 && min >= 0) return std::string(flag) + ": " + Quoted(value) + " is negative";
  if (*number < min || *number > max)
    return std::string(flag) + ": " + Quoted(value) + " is outside " + std::to_string(min) + ".." +
           std::to_string(max);
  out = *number;
  return {};
}

// Zero is allowed. As in ReadWholeNumber, out changes only on success.
std::string ReadSeconds(std::string_view flag, std::string_view value, double& out) {
  const std::optional<double> number = ParseNumber<double>(value);
  if (!number || !std::isfinite(*number))
    return std::string(flag) + ": " + Quoted(value) + " is not a number of seconds";
  // Screenshots use a negative time to mean "no --at yet", so a negative time from the user must
  // not get through here.
  if (*number < 0.0) return std::string(flag) + ": " + Quoted(value) + " is negative";
  out = *number;
  return {};
}

// The range check comes first, so the narrowing to int cannot lose anything.
std::string ReadSide(std::string_view flag, std::string_view value, int& out) {
  int64_t side = 0;
  std::string error = ReadWholeNumber(flag, value, kMinScreenSide, kMaxScreenSide, side);
  if (error.empty()) out = static_cast<int>(side);
  return error;
}

// "top,right,bottom,left" in pixels, as CSS orders the safe-area insets; together they leave
// some of the screen.
std::string ReadSafeInsets(std::string_view value, Options& options) {
  // Empty pieces are kept, so "10,,20,0" has four parts and fails on the second as not a whole
  // number, while "1,2,3,4," has five and fails on the count.
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    const size_t comma = value.find(',', from);
    // For the last piece comma is npos; the count is then larger than what remains, and substr
    // stops at the end of the text.
    parts.push_back(value.substr(from, comma - from));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  if (parts.size() != 4)
    return "--safe-insets: " + Quoted(value) + " is not four pixel counts top,right,bottom,left";
  // All four are read before the options are touched. Each is limited on its own here; whether
  // they fit the screen is checked after all flags are read, since --width and --height may come
  // later.
  int64_t edges[4] = {};
  for (size_t i = 0; i < 4; ++i)
    if (std::string error = ReadWholeNumber("--safe-insets", parts[i], 0, kMaxScreenSide, edges[i]);
        !error.empty())
      return error;
  // Designated initializers must follow the order in which the struct declares its members, hence
  // the shuffled indexes: "24,0,34,0" gives top 24 and bottom 34.
  options.safeInsets = {.left = static_cast<int>(edges[3]),
                        .top = static_cast<int>(edges[0]),
                        .right = static_cast<int>(edges[1]),
                        .bottom = static_cast<int>(edges[2])};
  return {};
}

// How the parser treats one flag, apart from what its value means.
struct FlagRule {
  // When false, the reader gets an empty text, and a value attached with '=' is an error.
  bool takesValue;
  // When false, a second use is an error. The plain switches may repeat because setting them twice
  // changes nothing.
  bool repeatable;
  ValueReader read;
};

// The table is built on the first call and never changes, so references to its entries stay valid.
// std::less<> allows a lookup by string_view without building a std::string.
const std::map<std::string, FlagRule, std::less<>>& Flags() {
  static const std::map<std::string, FlagRule, std::less<>> flags = {
      {"--help",
       {false, true,
        [](std::string_view, Options& o) {
          o.help = true;
          return std::string();
        }}},
      {"--headless",
       {false, true,
        [](std::string_view, Options& o) {
          o.headless = true;
          return std::string();
        }}},
      {"--autoplay",
       {false, true,
        [](std::string_view, Options& o) {
          o.autoplay = true;
          return std::string();
        }}},
      {"--bot-skill",
       {true, false,
        [](std::string_view v, Options& o) {
          // The words come from BotSkill.cpp; the message below and the usage text list them again
          // and have to be kept in step.
          const std::optional<BotSkillLevel> skill = ParseBotSkill(v);
          if (!skill)
            return "--bot-skill: " + Quoted(v) + " is not a skill (novice, average or expert)";
          o.botSkill = *skill;
          return std::string();
        }}},
      {"--scene",
       {true, false,
        [](std::string_view v, Options& o) {
          // Without dots or slashes the name can only mean a file directly inside scenes/, where
          // SceneFile puts it. The cast is needed because isalnum is undefined for negative char
          // values.
          const bool named = !v.empty() && std::all_of(v.begin(), v.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
          });
          if (!named)
            return "--scene: " + Quoted(v) + " is not a scene name (letters, digits, _ and -)";
          o.scene = std::string(v);
          return std::string();
        }}},
      {"--frames",
       {true, false,
        [](std::string_view v, Options& o) {
          int64_t frames = 0;
          std::string error = ReadWholeNumber("--frames", v, 0, INT64_MAX, frames);
          if (error.empty()) o.frames = frames;
          return error;
        }}},
      {"--seconds",
       {true, false,
        [](std::string_view v, Options& o) {
          double seconds = 0.0;
          std::string error = ReadSeconds("--seconds", v, seconds);
          // Assigning makes the optional hold a value, so --seconds 0 still counts as given when
          // the parser looks for a clash with --frames.
          if (error.empty()) o.seconds = seconds;
          return error;
        }}},
      {"--fps",
       {true, false,
        [](std::string_view v, Options& o) {
          const std::optional<double> fps = ParseNumber<double>(v);
          if (!fps || !std::isfinite(*fps)) return "--fps: " + Quoted(v) + " is not a number";
          // Zero is refused as well, because the frame time is computed as 1/fps.
          if (*fps <= 0.0) return "--fps: " + Quoted(v) + " must be above 0";
          o.fps = *fps;
          return std::string();
        }}},
      {"--data-dir",
       {true, false,
        [](std::string_view v, Options& o) {
          // The explicit std::string gives both returns the same type, which a lambda with a
          // deduced return type requires.
          if (v.empty()) return std::string("--data-dir: the folder is empty");
          o.dataDir = std::string(v);
          return std::string();
        }}},
      {"--seed",
       {true, false,
        [](std::string_view v, Options& o) {
          // Parsing as unsigned covers the full 64-bit range and refuses a minus sign.
          const std::optional<uint64_t> seed = ParseNumber<uint64_t>(v);
          if (!seed) return "--seed: " + Quoted(v) + " is not a whole number from 0";
          o.seed = *seed;
          return std::string();
        }}},
      {"--width",
       {true, false,
        [](std::string_view v, Options& o) { return ReadSide("--width", v, o.width); }}},
      {"--height",
       {true, false,
        [](std::string_view v, Options& o) { return ReadSide("--height", v, o.height); }}},
      {"--safe-insets", {true, false, ReadSafeInsets}},
      {"--assets",
       {true, false,
        [](std::string_view v, Options& o) {
          if (v.empty()) return std::string("--assets: the folder is empty");
          o.assetsDir = std::filesystem::path(v);
          return std::string();
        }}},
      {"--script",
       {true, false,
        [](std::string_view v, Options& o) {
          if (v.empty()) return std::string("--script: the file name is empty");
          o.script = std::filesystem::path(v);
          return std::string();
        }}},
      {"--summary",
       {true, false,
        [](std::string_view v, Options& o) {
          if (v.empty()) return std::string("--summary: the file name is empty");
          o.summary = std::filesystem::path(v);
          return std::string();
        }}},
      {"--audio-out",
       {true, false,
        [](std::string_view v, Options& o) {
          if (v.empty()) return std::string("--audio-out: the file name is empty");
          o.audioOut = std::filesystem::path(v);
          return std::string();
        }}},
      {"--screenshot",
       {true, true,
        [](std::string_view v, Options& o) {
          if (v.empty()) return std::string("--screenshot: the file name is empty");
          // At most one request may wait for its time, and it is the last in the list. This check
          // keeps that true, and --at and the final check in ParseCommandLine depend on it.
          if (!o.screenshots.empty() && o.screenshots.back().at < 0.0)
            return "--screenshot " + o.screenshots.back().file.string() +
                   " has no --at before the next --screenshot";
          // -1.0 marks a request still without a time; ReadSeconds refuses negative values, so no
          // real time can look like it.
          o.screenshots.push_back({std::filesystem::path(v), -1.0});
          return std::string();
        }}},
      {"--at",
       {true, true,
        [](std::string_view v, Options& o) {
          // A time of 0 or more means the last request is already paired: in "--screenshot a.png
          // --at 2 --at 3" the second --at fails here.
          if (o.screenshots.empty() || o.screenshots.back().at >= 0.0)
            return "--at " + std::string(v) + " has no --screenshot of its own before it";
          double at = 0.0;
          std::string error = ReadSeconds("--at", v, at);
          if (error.empty()) o.screenshots.back().at = at;
          return error;
        }}},
  };
  return flags;
}

// The game clock steps by 1/fps as a float, and the frame counter is 64 bits: values beyond
// either would make a run that silently does nothing.
std::string CheckFrameTiming(const Options& options) {
  // fps is finite and above 0 by now, but its inverse may not fit a float: 1e-40 fps would need a
  // step of 1e40 s, and 1e39 fps one of 1e-39 s, below the smallest normal float.
  const float delta = static_cast<float>(1.0 / options.fps);
  if (!std::isfinite(delta) || delta < std::numeric_limits<float>::min()) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", options.fps);
    return "--fps: " + Quoted(text) + " gives a frame time of " +
           (std::isfinite(delta) ? "0" : "infinity") + ", which the game clock cannot step by";
  }
  if (options.seconds) {
    const double frames = std::ceil(*options.seconds * options.fps);
    // As a double the int64 maximum rounds up to 2^63, so the comparison must be strict for the
    // cast in FrameBudget to stay in range. A product that overflows to infinity is refused here
    // too.
    if (!(frames < static_cast<double>(std::numeric_limits<int64_t>::max()))) {
      char text[96];
      std::snprintf(text, sizeof text, "%g s at %g frames per second", *options.seconds,
                    options.fps);
      return "--seconds: " + Quoted(text) + " is more frames than a run can count";
    }
  }
  return {};
}

}  // namespace

// An empty list gives the defaults. --help does not end the parsing, so a bad flag after it still
// fails.
ParsedOptions ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  // Counts uses by the table's own flag name, so "--seed 1" and "--seed=1" count as the same flag.
  std::map<std::string, int, std::less<>> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string_view name = arg;
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--script=a=b.json" has the value "a=b.json". An argument
    // without the leading dashes stays whole for the error below.
    if (const size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
      // A view into args, which outlives the loop, so no copy is needed.
      name = std::string_view(arg).substr(0, equals);
      inlineValue = arg.substr(equals + 1);
    }
    const auto flag = Flags().find(name);
    if (flag == Flags().end()) {
      if (!arg.starts_with("-"))
        return ParsedOptions::Failure("unexpected argument " + Quoted(arg));
      return ParsedOptions::Failure("unknown flag " + std::string(name));
    }
    const FlagRule& rule = flag->second;
    // The old count is compared, so the first use sees 0 and passes.
    if (!rule.repeatable && seen[flag->first]++ > 0)
      return ParsedOptions::Failure(flag->first + " is given more than once");
    std::string value;
    if (rule.takesValue) {
      // An attached value counts even when empty: "--data-dir=" reaches the reader as an empty
      // text and does not swallow the next argument.
      if (inlineValue) {
        value = *inlineValue;
      } else {
        if (i + 1 >= args.size()) return ParsedOptions::Failure(flag->first + " needs a value");
        // Moving i on keeps the value from being read as a flag. It is taken whatever it looks
        // like: in "--seed --help" the seed is "--help", and its reader refuses it.
        value = args[++i];
      }
    } else if (inlineValue) {
      // So "--headless=false" is an error and does not quietly switch headless on.
      return ParsedOptions::Failure(flag->first + " takes no value");
    }
    if (std::string error = rule.read(value, options); !error.empty())
      return ParsedOptions::Failure(error);
  }
  if (options.frames && options.seconds)
    return ParsedOptions::Failure("--frames and --seconds cannot both be given");
  if (options.audioOut && !options.headless)
    return ParsedOptions::Failure("--audio-out records a headless run only (add --headless)");
  // Has to follow the loop, since --fps may come after --seconds.
  if (std::string error = CheckFrameTiming(options); !error.empty())
    return ParsedOptions::Failure(error);
  // Equality fails too: 270 left and 270 right on a 540 pixel screen would leave a width of 0.
  if (const engine::SafeInsets& insets = options.safeInsets;
      insets.left + insets.right >= options.width || insets.top + insets.bottom >= options.height)
    return ParsedOptions::Failure("--safe-insets: the insets leave nothing of the " +
                                  std::to_string(options.width) + "x" +
                                  std::to_string(options.height) + " screen");
  // Only the last request can still lack a time; the reader of --screenshot has checked each
  // earlier one.
  if (!options.screenshots.empty() && options.screenshots.back().at < 0.0)
    return ParsedOptions::Failure("--screenshot " + options.screenshots.back().file.string() +
                                  " has no --at");
  return options;
}

// The text is written by hand, not built from the flag table. A new flag, or a change to the
// screen limits or to a default in Options, has to be repeated here.
std::string UsageText(std::string_view program) {
  return "usage: " + std::string(program) +
         " [flags]\n"
         "\n"
         "Plays Graverun in a window, or without one for tools, tests and benchmarks.\n"
         "\n"
         "  --headless           no window; frames run as fast as they can\n"
         "  --frames N           run N frames, then quit as closing the window does\n"
         "  --seconds S          run S seconds of frames (not with --frames)\n"
         "  --fps F              frames per second of a headless run (default 60)\n"
         "  --width W            screen width in pixels, 64..8192 (default 540)\n"
         "  --height H           screen height in pixels, 64..8192 (default 960)\n"
         "  --safe-insets T,R,B,L  a notch and home bar: the pixels at the top, right,\n"
         "                       bottom and left edge the screens keep clear (default 0)\n"
         "  --seed N             seed of the game's random numbers (default: 1 headless,\n"
         "                       a new one in a window)\n"
         "  --data-dir DIR       where progress is kept (else $GRAVERUN_DATA_DIR, then\n"
         "                       $XDG_DATA_HOME/graverun or ~/.local/share/graverun)\n"
         "  --assets DIR         the authored data (else $GRAVERUN_ASSETS_DIR, then the\n"
         "                       source tree's assets/)\n"
         "  --script FILE        timed pointer input, one JSON object a line:\n"
         "                         {\"t\": 1.5, \"type\": \"down\", \"x\": 270, \"y\": 480}\n"
         "                         (type down, move or up; pixels from the bottom-left)\n"
         "                         {\"t\": 5, \"tap\": \"ButtonStartLevel\"}\n"
         "                         (taps the active UI element of that object or\n"
         "                         component type name)\n"
         "                       each fires at the first frame whose game time reaches t\n"
         "  --autoplay           a bot plays with taps as a person would\n"
         "  --bot-skill SKILL    how well the bot plays: novice, average (default) or\n"
         "                       expert (its reaction time, aim, finger speed, patience)\n"
         "  --scene NAME         start assets/scenes/NAME.json instead of the game, such as\n"
         "                       zombie_lab (click a zombie's limb to shoot it)\n"
         "  --summary FILE       write the run's results as JSON at exit\n"
         "  --screenshot FILE    with --at S: write a PNG of the first frame whose game\n"
         "  --at S               time reaches S seconds (pairs in order, repeatable)\n"
         "  --audio-out FILE     with --headless: write the run's sound as a WAV file\n"
         "                       (16-bit stereo, 44.1 kHz; the same run, the same file)\n"
         "  --help               print this and exit\n"
         "\n"
         "Exit codes: 0 done, 1 the run failed, 2 bad flags or bad input files (the script,\n"
         "the authored assets).\n";
}

// Puts the name in as it stands; its characters were checked when --scene was read.
std::string SceneFile(const Options& options) {
  return options.scene ? "scenes/" + *options.scene + ".json" : "scenes/game.json";
}

// A part of a frame counts as a whole one: 0.5 s at 25 fps is 12.5 and gives 13. The hair matters
// when a product lands just above a whole number, as 0.07 times 100 does in doubles; without it
// that run would get 8 frames instead of 7.
std::optional<int64_t> FrameBudget(const Options& options) {
  if (options.frames) return options.frames;
  if (!options.seconds) return std::nullopt;
  // A hair below the exact product so 1.0 s at 60 fps is 60 frames despite rounding.
  return static_cast<int64_t>(std::ceil(*options.seconds * options.fps - 1e-6));
}

// Does not look at whether the folder exists.
std::filesystem::path ResolveAssetsFolder(const Options& options) {
  if (options.assetsDir) return *options.assetsDir;
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("GRAVERUN_ASSETS_DIR"); env && *env) return env;
  return GRAVERUN_DEFAULT_ASSETS_DIR;
}

}  // namespace app
