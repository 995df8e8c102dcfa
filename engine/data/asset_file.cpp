#include "engine/data/asset_file.h"

#include <fstream>
#include <sstream>

#include "engine/data/load_error.h"

namespace engine {

void CheckAssetPath(std::string_view path) {
  const std::string quoted = "asset path \"" + std::string(path) + "\"";
  if (path.empty()) throw AssetLoadError("an asset path cannot be empty");
  if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    throw AssetLoadError(quoted + " must be relative to the assets folder, with '/' between parts");
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (part == "..")
      throw AssetLoadError(quoted + " must not leave the assets folder with \"..\"");
    if (part.empty() || part == ".")
      throw AssetLoadError(quoted + " must not have empty or \".\" parts");
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (slash != std::string_view::npos && path.empty())
      throw AssetLoadError(quoted + " must not end with '/'");
  }
}

namespace {

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; the rest is the part
// a designer can act on (line, column, what was read).
std::string WithoutExceptionTag(const std::string& text) {
  if (text.rfind("[json.exception.", 0) == 0) {
    const size_t end = text.find("] ");
    if (end != std::string::npos) return text.substr(end + 2);
  }
  return text;
}

// Whether arrays and objects nest more than `limit` deep; brackets inside strings do not count.
bool NestedDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

nlohmann::json ReadAssetFile(const std::filesystem::path& root, const std::string& path) {
  const std::filesystem::path file = root / path;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    throw AssetLoadError(path + ": no such file in the assets folder");
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) throw AssetLoadError(path + ": cannot open the file");
  std::stringstream text;
  text << in.rdbuf();

  // Checked on the text before parsing: the parser's own per-value callback is quadratic in the
  // length of a list (a level with 200,000 components took seconds to read).
  const std::string content = text.str();
  if (NestedDeeperThan(content, kMaxJsonDepth))
    throw AssetLoadError(path + ": values nested deeper than " + std::to_string(kMaxJsonDepth) +
                         " levels");
  try {
    return nlohmann::json::parse(content);
  } catch (const nlohmann::json::exception& parseError) {
    throw AssetLoadError(path + ": bad JSON: " + WithoutExceptionTag(parseError.what()));
  }
}

}  // namespace engine
