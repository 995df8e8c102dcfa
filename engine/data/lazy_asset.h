#pragma once

#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/codec.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/result.h"
#include "engine/data/asset_store.h"

namespace engine {

// An authored file named for later: read from the asset store the first time it is asked for
// rather than when the file naming it is read, so a catalogue of levels need not build every
// level at start, nor a skin read its meshes before a zombie wears it. Authored like a
// reference, {"asset": "levels/level_01.json"} or null; the file must exist when the naming file
// is read, and its own errors (file and JSON pointer) come from Get. T is a data asset type, or
// a template: GameObject for the root itself, or a component type the root carries.
template <class T>
class LazyAsset {
 public:
  LazyAsset() = default;
  LazyAsset(std::nullptr_t) {}
  // One already read or built, as tests and tools hand one over.
  LazyAsset(T* loaded) : loaded_(loaded) {}
  LazyAsset(AssetStore& store, std::string file) : store_(&store), file_(std::move(file)) {}

  // The template, reading its file on the first call; fails with the file and the pointer.
  Result<T*> Get() const {
    if (T* target = loaded_.Get()) return target;
    if (!store_) return Result<T*>::Failure(file_.empty() ? "no file named" : file_ + ": no store");
    Result<T*> read = Read();
    if (read) loaded_ = read.value();
    return read;
  }
  // Whether the file has been read (or its object handed over).
  bool IsLoaded() const { return loaded_.Get() != nullptr; }
  bool IsSet() const { return store_ != nullptr || loaded_.Get() != nullptr; }
  // No file named: an authored null, which a required field refuses.
  bool empty() const { return !IsSet(); }
  const std::string& file() const { return file_; }

 private:
  Result<T*> Read() const {
    if constexpr (std::is_base_of_v<Asset, T>) {
      return store_->Load<T>(file_);
    } else {
      Result<GameObject*> root = store_->Template(file_);
      if (!root) return Result<T*>::Failure(root.error());
      if constexpr (std::is_same_v<T, GameObject>) {
        return root.value();
      } else {
        T* target = root.value()->GetComponent<T>();
        if (!target)
          return Result<T*>::Failure(file_ + ": /template: the root has no " +
                                     TypeRegistry::Get<T>().name + " component");
        return target;
      }
    }
  }

  AssetStore* store_ = nullptr;
  std::string file_;
  mutable Ref<T> loaded_;
};

namespace detail {
// The store that reads the file behind `context`; fails when the context has none.
AssetStore& StoreBehind(LoadContext& context);
// Reads {"asset": "<file>"} and checks that the file exists; fails otherwise.
std::string LoadLazyAssetFile(const nlohmann::json& j, LoadContext& context);
}  // namespace detail

template <class T>
struct Codec<LazyAsset<T>> {
  static void Load(const nlohmann::json& j, LazyAsset<T>& value, LoadContext& context) {
    value = LazyAsset<T>();
    if (j.is_null()) return;
    std::string file = detail::LoadLazyAssetFile(j, context);
    value = LazyAsset<T>(detail::StoreBehind(context), std::move(file));
  }
  static void Store(const LazyAsset<T>&, nlohmann::json& j) { j = nullptr; }
  static void Copy(const LazyAsset<T>& original, LazyAsset<T>& copy, const CloneMap&) {
    copy = original;
  }
};

}  // namespace engine
