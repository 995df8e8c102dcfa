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

  const auto limitDepth = [&path](int depth, nlohmann::json::parse_event_t,
                                  nlohmann::json&) -> bool {
    if (depth >= kMaxJsonDepth)
      throw AssetLoadError(path + ": values nested deeper than " + std::to_string(kMaxJsonDepth) +
                           " levels");
    return true;
  };
  try {
    return nlohmann::json::parse(text.str(), limitDepth);
  } catch (const nlohmann::json::exception& parseError) {
    throw AssetLoadError(path + ": bad JSON: " + WithoutExceptionTag(parseError.what()));
  }
}

}  // namespace engine
