#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/codec.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace engine::testing {

// Frames of 1/8 s: every time in the animation tests is exact in binary.
inline constexpr float kFrame = 0.125f;

// Reads authored JSON into one asset, component or record, the way the asset loader does.
// References to assets are looked up in `assets`; references by path are not supported. A bad
// value throws with the JSON pointer of the value.
class JsonFields : public LoadContext {
 public:
  std::map<std::string, Object*> assets;

  template <class T>
  void Into(const nlohmann::json& j, T& target) {
    if constexpr (std::is_base_of_v<Object, T>)
      LoadFields(j, TypeRegistry::Get<T>(), static_cast<Object*>(&target), *this);
    else
      LoadFields(j, TypeRegistry::Get<T>(), &target, *this);
  }

  void ResolveLater(std::string, const TypeInfo*, std::function<void(Object*)>) override {
    Fail("references by path are not supported in this test");
  }
  Object* LoadAsset(const std::string& assetPath) override {
    auto it = assets.find(assetPath);
    if (it == assets.end()) Fail("no asset \"" + assetPath + "\" in this test");
    return it->second;
  }

 protected:
  void Raise(const std::string& message) override {
    throw std::runtime_error(Pointer() + ": " + message);
  }
};

// Collects warnings and errors while alive.
class WarningCapture {
 public:
  WarningCapture() {
    SetLogSink([this](LogLevel level, std::string_view message) {
      if (level != LogLevel::Info) lines.emplace_back(message);
    });
  }
  ~WarningCapture() { ResetLogSink(); }
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;

  int Count(std::string_view fragment) const {
    int count = 0;
    for (const std::string& line : lines)
      if (line.find(fragment) != std::string::npos) ++count;
    return count;
  }

  std::vector<std::string> lines;
};

}  // namespace engine::testing
