#pragma once

#include <string>

#include "engine/core/object.h"

namespace engine {

// Base of authored data assets (settings, catalogues, presets). The asset store owns them for
// the whole run; game code changes their fields in memory and persists them itself.
class Asset : public Object {
 public:
  const std::string& assetPath() const { return assetPath_; }
  void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

 private:
  std::string assetPath_;
};

}  // namespace engine
