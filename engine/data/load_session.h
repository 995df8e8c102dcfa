#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/store_state.h"

namespace engine {

// One call into the asset store with every file it pulls in. Files are loaded in two steps: the
// object (template root or data asset) is created and cached first, then filled, so a reference
// back to a file still being loaded finds that object. A copy ("instance") of a template still
// being loaded is a reference cycle. The first error ends the session, which then frees
// everything it created and leaves the store as it was; Commit keeps the loaded files.
class AssetLoadSession {
 public:
  explicit AssetLoadSession(AssetStoreState& state) : state_(state) {}
  ~AssetLoadSession();
  AssetLoadSession(const AssetLoadSession&) = delete;
  AssetLoadSession& operator=(const AssetLoadSession&) = delete;

  // The cached file, the one still being loaded, or the file freshly loaded; throws
  // AssetLoadError.
  StoredAsset& Load(const std::string& path);
  // A complete template, for copying into another one.
  GameObject& LoadForInstance(const std::string& path);
  void Commit() { added_.clear(); }

  Scene& storage() { return state_.storage; }
  AssetStore& store() { return state_.store; }
  const std::filesystem::path& assetsRoot() const { return state_.root; }
  // Called by the file readers as soon as the file's object exists.
  void AddTemplate(const std::string& path, GameObject& root);
  void AddAsset(const std::string& path, std::unique_ptr<Asset> asset, const TypeInfo& type);

 private:
  void LoadFile(const std::string& path);
  std::string LoadingChain(const std::string& last) const;

  AssetStoreState& state_;
  std::vector<std::string> loading_;  // files being loaded, outermost first
  std::vector<std::string> added_;    // files this session cached
};

}  // namespace engine
