#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/asset.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace engine {

class AssetStore;

// One loaded file of the asset store.
struct StoredAsset {
  Object* object = nullptr;             // the template's root object or the data asset
  std::unique_ptr<Asset> asset;         // data assets are owned here; templates live in the scene
  const TypeInfo* assetType = nullptr;  // the registered type of a data asset
  bool loading = false;                 // created but still being filled by its file
  bool isTemplate() const { return asset == nullptr; }
};

// Everything the asset store owns, shared with the load that fills it.
struct AssetStoreState {
  AssetStoreState(AssetStore& owner, std::filesystem::path assetsRoot)
      : store(owner), root(std::move(assetsRoot)) {}

  AssetStore& store;  // for references that read their file later, through the public calls
  std::filesystem::path root;
  Scene storage{SceneMode::Storage};
  std::unordered_map<std::string, StoredAsset> entries;
};

}  // namespace engine
