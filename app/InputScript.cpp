/*
 * Turns a script of JSON lines into a list of pointer events in time order and plays it into a
 * scene. Parsing stops at the first bad line, so a script is accepted whole or refused with the
 * place of the error. The player keeps a position in the sorted list that only moves forward, and
 * Feed hands over the events that have come due. A tap's element is looked up when the tap fires,
 * not when the script is loaded.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/PointerTaps.h"
#include "app/UiElements.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/storage/atomic_file.h"
#include "engine/ui/rect_transform.h"

namespace app {
namespace {

using ParsedScript = engine::Result<InputScript>;
using json = nlohmann::json;

std::string Where(const std::string& file, int line) {
  return file + ":" + std::to_string(line) + ": ";
}

// The carriage return counts as blank, so empty lines in a file with CRLF endings are skipped too.
bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Fills `event` from one line's object; the error names the field.
std::string ReadEvent(const json& object, ScriptEvent& event) {
  if (!object.is_object()) return "the line is not a JSON object";
  // Unknown fields are refused first, so a misspelt "tpa" is reported by its own name and not as a
  // missing "type".
  for (const auto& [key, value] : object.items()) {
    if (key != "t" && key != "type" && key != "tap" && key != "x" && key != "y")
      return "field \"" + key + "\": unknown field";
  }
  const auto time = object.find("t");
  if (time == object.end()) return "field \"t\": missing";
  // The checks run left to right because get throws on a value that is not a number. A NaN must
  // not pass: it would break the ordering the sort relies on.
  if (!time->is_number() || !std::isfinite(time->get<double>()) || time->get<double>() < 0.0)
    return "field \"t\": must be a number of seconds from 0";
  event.time = time->get<double>();

  const auto tap = object.find("tap");
  const auto type = object.find("type");
  if (tap != object.end() && type != object.end())
    return "field \"tap\": a line is either a tap or a pointer \"type\", not both";
  if (tap != object.end()) {
    if (!tap->is_string() || tap->get<std::string>().empty())
      return "field \"tap\": must be the name of an object or component type";
    if (object.contains("x") || object.contains("y"))
      return std::string("field \"") + (object.contains("x") ? "x" : "y") +
             "\": a tap aims at its element's centre and takes no position";
    event.action = ScriptAction::Tap;
    event.target = tap->get<std::string>();
    return {};
  }
  if (type == object.end()) return "field \"type\": missing (or give \"tap\")";
  // A type that is not a string falls through to the last branch, so "type": 3 gets the same
  // message as an unknown word.
  const std::string kind = type->is_string() ? type->get<std::string>() : "";
  if (kind == "down")
    event.action = ScriptAction::Down;
  else if (kind == "move")
    event.action = ScriptAction::Move;
  else if (kind == "up")
    event.action = ScriptAction::Up;
  else
    return "field \"type\": must be \"down\", \"move\" or \"up\"";
  for (const char* axis : {"x", "y"}) {
    const auto value = object.find(axis);
    if (value == object.end()) return std::string("field \"") + axis + "\": missing";
    if (!value->is_number() || !std::isfinite(value->get<double>()))
      return std::string("field \"") + axis + "\": must be a number of pixels";
  }
  // The loop above has found both fields present and numeric, so neither at() nor get throws here.
  event.position = {object.at("x").get<float>(), object.at("y").get<float>()};
  return {};
}

}  // namespace

ParsedScript ParseInputScript(std::string_view text, std::string file) {
  InputScript script;
  script.file = std::move(file);
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a newline the rest of the text was the last line, and the empty view ends the loop.
    // A newline at the very end adds no extra line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before the blank check, so line numbers in errors match the file.
    ++lineNumber;
    if (IsBlank(line)) continue;
    // The final false makes bad JSON come back as a discarded value instead of an exception.
    const json object = json::parse(line, nullptr, false);
    if (object.is_discarded())
      return ParsedScript::Failure(Where(script.file, lineNumber) + "not valid JSON");
    ScriptEvent event;
    event.line = lineNumber;
    if (std::string error = ReadEvent(object, event); !error.empty())
      return ParsedScript::Failure(Where(script.file, lineNumber) + error);
    script.events.push_back(std::move(event));
  }
  // Stability matters for a down and an up at the same time: they must stay in file order. Times
  // 2, 1, 1 play as the two 1s in file order, then the 2.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return script;
}

ParsedScript LoadInputScript(const std::filesystem::path& path) {
  engine::Result<std::string> text = engine::ReadStreamBounded(path, kMaxScriptBytes);
  if (!text) return ParsedScript::Failure("--script: " + text.error());
  return ParseInputScript(text.value(), path.string());
}

engine::Status ScriptPlayer::Feed(engine::Scene& scene) {
  // The tolerance lets an event fire on a frame that falls short of its time by no more than
  // kTimeTolerance, rather than one frame later.
  const double now = scene.clock().time() + engine::kTimeTolerance;
  engine::Input& input = scene.GetSystem<engine::Input>();
  // One call can feed several events: those at 1.00 and 1.01 both go in on a frame at 1.02 if the
  // frame before was at 0.99.
  for (; next_ < script_.events.size() && script_.events[next_].time <= now; ++next_) {
    const ScriptEvent& event = script_.events[next_];
    switch (event.action) {
      case ScriptAction::Down:
        FeedPointer(input, PointerStep::Down, event.position);
        break;
      case ScriptAction::Move:
        FeedPointer(input, PointerStep::Move, event.position);
        break;
      case ScriptAction::Up:
        FeedPointer(input, PointerStep::Up, event.position);
        break;
      case ScriptAction::Tap: {
        const engine::RectTransform* element = FindTapTarget(scene, event.target);
        // Returning from here skips the ++next_, so finished() stays false and another Feed would
        // try this same tap again.
        if (!element) {
          char when[32];
          std::snprintf(when, sizeof when, "%.2f", scene.clock().time());
          return engine::Status::Failure(Where(script_.file, event.line) + "no active element \"" +
                                         event.target + "\" to tap at game time " + when + " s");
        }
        FeedTap(input, TapPoint(*element));
        break;
      }
    }
  }
  return {};
}

}  // namespace app
