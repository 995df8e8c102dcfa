#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/result.h"

namespace engine {
class Scene;
}

namespace app {

enum class ScriptAction { Down, Move, Up, Tap };

// One line of an input script.
struct ScriptEvent {
  // Game time in seconds at which the event fires.
  double time = 0.0;
  ScriptAction action = ScriptAction::Down;
  // Screen pixels, origin at the bottom-left, for down, move and up.
  glm::vec2 position{0.0f};
  // For a tap: the object name or component type name of the element to tap.
  std::string target;
  // One-based line of the file, for errors.
  int line = 0;
};

// Timed pointer input: one JSON object a line, blank lines allowed,
//   {"t": 1.5, "type": "down" | "move" | "up", "x": 270, "y": 480}
//   {"t": 5, "tap": "ButtonStartLevel"}
// The events are kept in time order; events of equal time keep their order in the file.
struct InputScript {
  std::string file;
  std::vector<ScriptEvent> events;
};

// `file` only names the script in errors, which give the file, the line and the field.
engine::Result<InputScript> ParseInputScript(std::string_view text, std::string file);
// Any readable file, a pipe too; a script holds at most kMaxScriptBytes, which is far more than
// hours of taps, so a device that never ends (/dev/zero) is refused instead of filling memory.
inline constexpr size_t kMaxScriptBytes = 16u << 20;
engine::Result<InputScript> LoadInputScript(const std::filesystem::path& path);

// Plays a script into a scene's Input as a person's pointer would: the mouse on a desktop
// input, the first finger on a phone's. Call it from the application's input hook, where the
// frame's game time is already known and what is fed reaches this frame's input phase.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

  // Feeds every event whose time the scene's game time has reached. A tap whose element is not
  // active fails, naming the file and the line, and the script stops at it.
  engine::Status Feed(engine::Scene& scene);
  bool finished() const { return next_ >= script_.events.size(); }

 private:
  InputScript script_;
  size_t next_ = 0;
};

}  // namespace app
