/*
 * Loads asset files on demand into the store's entry map and undoes one run's additions unless
 * they are committed. Load looks a path up and, on a miss, LoadFile parses the JSON and hands it
 * to a reader, which registers the new object through AddTemplate or AddAsset and then fills it.
 * An exception leaves loading_ and the entry flags as they stood, so a session that has thrown is
 * only fit to be destroyed.
 */
#include "engine/data/load_session.h"

#include "engine/data/asset_file.h"
#include "engine/data/file_context.h"
#include "engine/data/file_readers.h"
#include "engine/data/load_error.h"

namespace engine {
namespace {

// Each file pulled in by another adds to the call depth; a chain this long is a mistake.
constexpr size_t kMaxFileDepth = 64;

}  // namespace

AssetLoadSession::~AssetLoadSession() {
  if (added_.empty()) return;
  for (auto it = added_.rbegin(); it != added_.rend(); ++it) {
    auto found = state_.entries.find(*it);
    if (found == state_.entries.end()) continue;
    // A template's object belongs to the storage scene and needs an explicit Destroy; a data asset
    // is freed by its entry's unique_ptr on erase.
    if (found->second.isTemplate())
      state_.storage.Destroy(static_cast<GameObject&>(*found->second.object));
    state_.entries.erase(found);
  }
  // A storage scene frees what is destroyed at once, at its end of frame.
  state_.storage.RunEndOfFrame();
}

StoredAsset& AssetLoadSession::Load(const std::string& path) {
  CheckAssetPath(path);
  auto it = state_.entries.find(path);
  if (it == state_.entries.end()) {
    LoadFile(path);
    // Loading inserts entries, which can rehash the map and invalidate iterators, so the path is
    // looked up again. References to elements survive a rehash, so the returned one stays valid
    // while further files load.
    it = state_.entries.find(path);
  }
  return it->second;
}

GameObject& AssetLoadSession::LoadForInstance(const std::string& path) {
  StoredAsset& entry = Load(path);
  if (!entry.isTemplate())
    throw AssetLoadError(path + ": /asset: is a data asset (" + entry.assetType->name +
                         "), not a template to copy");
  // Load also returns entries that are still being filled: if A has a child copied from B and B
  // has a child copied from A, the second request for A ends here.
  if (entry.loading)
    throw AssetLoadError("reference cycle: " + LoadingChain(path) + " copies \"" + path +
                         "\" while it is still being loaded");
  return static_cast<GameObject&>(*entry.object);
}

void AssetLoadSession::AddTemplate(const std::string& path, GameObject& root) {
  StoredAsset& entry = state_.entries[path];
  entry.object = &root;
  entry.loading = true;
  added_.push_back(path);
}

void AssetLoadSession::AddAsset(const std::string& path, std::unique_ptr<Asset> asset,
                                const TypeInfo& type) {
  StoredAsset& entry = state_.entries[path];
  entry.object = asset.get();
  entry.asset = std::move(asset);
  entry.assetType = &type;
  entry.loading = true;
  added_.push_back(path);
}

void AssetLoadSession::LoadFile(const std::string& path) {
  // With 64 files open, the next one fails before it is read.
  if (loading_.size() >= kMaxFileDepth)
    throw AssetLoadError(path + ": files nested more than " + std::to_string(kMaxFileDepth) +
                         " deep: " + LoadingChain(path));
  const nlohmann::json document = ReadAssetFile(state_.root, path);
  loading_.push_back(path);
  if (document.is_object() && document.contains("template")) {
    AssetFileContext context(*this, path, AssetFileContext::Kind::Template);
    ReadTemplateFile(document, context);
  } else {
    AssetFileContext context(*this, path, AssetFileContext::Kind::DataAsset);
    ReadDataAssetFile(document, context);
  }
  loading_.pop_back();
  // Cleared only once the reader has returned. The reader must have registered the path by then,
  // as at throws for a missing key.
  state_.entries.at(path).loading = false;
}

std::string AssetLoadSession::LoadingChain(const std::string& last) const {
  std::string chain;
  for (const std::string& file : loading_)
    chain += file + " -> ";
  return chain + last;
}

}  // namespace engine
