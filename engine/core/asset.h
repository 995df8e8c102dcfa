#pragma once

#include <string>

#include "engine/core/object.h"

namespace engine {

class LoadContext;

// Base of authored data assets (settings, catalogues, presets). The asset store owns them for
// the whole run; game code changes their fields in memory and persists them itself.
class Asset : public Object {
 public:
  const std::string& assetPath() const { return assetPath_; }
  void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

  // Runs once every field has been read from the asset's file: checks what spans several fields
  // and fails through `context`, naming the field, when the asset cannot be used.
  virtual void FinishLoad(LoadContext& context) { (void)context; }

 private:
  std::string assetPath_;
};

}  // namespace engine
