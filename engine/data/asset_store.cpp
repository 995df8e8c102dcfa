/*
 * Each load goes through LoadChecked, which opens a session on the shared state, loads the file
 * with those it pulls in, checks that it is the kind the caller asked for, and commits. An error
 * thrown before the commit becomes a failed Result, and the session then rolls back. The queries
 * read the same state without loading anything.
 */
#include "engine/data/asset_store.h"

#include "engine/data/engine_types.h"
#include "engine/data/load_error.h"
#include "engine/data/load_session.h"
#include "engine/data/store_state.h"

namespace engine {

AssetStore::AssetStore(std::filesystem::path assetsRoot)
    : state_(std::make_unique<AssetStoreState>(*this, std::move(assetsRoot))) {
  // Done in the constructor so that the type names are known before the first file is read.
  RegisterEngineTypes();
}

// Defined here because AssetStoreState is incomplete in the header, and unique_ptr needs the full
// type to delete it.
AssetStore::~AssetStore() = default;

Result<GameObject*> AssetStore::Template(std::string_view path) {
  Result<Object*> loaded = LoadChecked(path, Want::Template, nullptr);
  if (!loaded) return Result<GameObject*>::Failure(loaded.error());
  // The cast holds because LoadChecked with Want::Template refuses entries that own a data asset.
  return static_cast<GameObject*>(loaded.value());
}

Result<Object*> AssetStore::LoadAny(std::string_view path) {
  return LoadChecked(path, Want::Any, nullptr);
}

Result<Object*> AssetStore::LoadChecked(std::string_view path, Want want,
                                        const TypeInfo* assetType) {
  const std::string file(path);
  // Declared outside the try so that its rollback runs after the error is taken.
  AssetLoadSession session(*state_);
  try {
    StoredAsset& entry = session.Load(file);
    // A wrong kind throws before Commit, so a file first read by this call is dropped again, while
    // one cached by an earlier call stays.
    if (want == Want::Template && !entry.isTemplate())
      throw AssetLoadError(LocatedMessage(
          file, "/asset", "is a data asset (" + entry.assetType->name + "), not a template"));
    if (want == Want::DataAsset) {
      if (entry.isTemplate())
        throw AssetLoadError(
            LocatedMessage(file, "/template", "is a template, not a " + assetType->name));
      // Only Want::DataAsset comes with a non-null assetType, so it is dereferenced in this branch
      // alone.
      if (!entry.assetType->IsA(*assetType))
        throw AssetLoadError(LocatedMessage(
            file, "/asset", "is a " + entry.assetType->name + ", not a " + assetType->name));
    }
    // Must follow the checks: it empties the session's list of added files, leaving nothing to
    // roll back.
    session.Commit();
    return entry.object;
  } catch (const AssetLoadError& error) {
    return Result<Object*>::Failure(error.what());
  } catch (const nlohmann::json::exception& error) {
    // JSON library errors do not name the asset file, so it is added here.
    return Result<Object*>::Failure(file + ": " + error.what());
  }
}

bool AssetStore::IsLoaded(std::string_view path) const {
  // Matches the exact string used as the key; the path is not normalised.
  return state_->entries.count(std::string(path)) != 0;
}

size_t AssetStore::loadedCount() const {
  // Counts files pulled in by other files too, not just those asked for directly.
  return state_->entries.size();
}

const std::filesystem::path& AssetStore::assetsRoot() const {
  return state_->root;
}

const Scene& AssetStore::storage() const {
  return state_->storage;
}

}  // namespace engine
