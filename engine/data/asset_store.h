#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/result.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"

namespace engine {

struct AssetStoreState;

// Owns every authored file loaded during the run: data assets (settings, catalogues, presets)
// and object templates (levels, enemies, screens). Each file is read once and cached by its path
// under the assets folder ("enemies/walker.json"). Templates live in the store's storage scene,
// which never runs their lifecycle; put one into play with `scene.Instantiate(*root, parent)`.
//
// A failed load returns the error ("<file>: <json pointer>: <message>") and leaves the store as
// it was: nothing from that load, nor from the files it pulled in, stays cached.
class AssetStore {
 public:
  explicit AssetStore(std::filesystem::path assetsRoot);
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  // The stored prototype root of a template file.
  Result<GameObject*> Template(std::string_view path);
  // A data asset whose registered type is T or derives from it.
  template <class T>
  Result<T*> Load(std::string_view path);
  // A template's root object or a data asset, whichever the file holds.
  Result<Object*> LoadAny(std::string_view path);

  bool IsLoaded(std::string_view path) const;
  size_t loadedCount() const;
  const std::filesystem::path& assetsRoot() const;
  // Holds the template prototypes; exposed for inspection, never for running.
  const Scene& storage() const;

 private:
  enum class Want { Any, Template, DataAsset };
  Result<Object*> LoadChecked(std::string_view path, Want want, const TypeInfo* assetType);

  std::unique_ptr<AssetStoreState> state_;
};

template <class T>
Result<T*> AssetStore::Load(std::string_view path) {
  static_assert(std::is_base_of_v<Asset, T>, "Load is for data assets; use Template for templates");
  Result<Object*> loaded = LoadChecked(path, Want::DataAsset, &TypeRegistry::Get<T>());
  if (!loaded) return Result<T*>::Failure(loaded.error());
  return dynamic_cast<T*>(loaded.value());
}

}  // namespace engine
