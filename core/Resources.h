#pragma once

#include <string>
#include <string_view>

namespace engine {
class AssetStore;
}

namespace BaseCore {

class Settings;

// Data assets known by a resource name, for code that runs before start-up has handed them
// out (a zombie built in a scene of its own, a tool). The game's start-up points this at its
// asset store; without one every resource reads as missing.
class Resources {
 public:
  Resources() = delete;

  static constexpr std::string_view kSettings = "Settings";

  static void Use(engine::AssetStore* store) { _store = store; }
  // The file of a resource name, relative to the assets folder; empty for an unknown name.
  static std::string FileOf(std::string_view name);
  // The "Settings" resource; null when there is no store or the file does not load (logged).
  static Settings* LoadSettings();

 private:
  static inline engine::AssetStore* _store = nullptr;
};

}  // namespace BaseCore
