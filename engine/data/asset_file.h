#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Authored files nest objects a few levels deep; anything far deeper is broken or hostile.
inline constexpr int kMaxJsonDepth = 256;

// Throws AssetLoadError unless `path` is a relative path inside the assets folder: no leading
// '/', no backslashes, no empty, "." or ".." parts.
void CheckAssetPath(std::string_view path);

// Reads and parses `root / path`; a missing file, bad JSON or nesting deeper than kMaxJsonDepth
// throws AssetLoadError naming `path`.
nlohmann::json ReadAssetFile(const std::filesystem::path& root, const std::string& path);

}  // namespace engine
