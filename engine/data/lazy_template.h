#pragma once

#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/codec.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/result.h"
#include "engine/data/asset_store.h"

namespace engine {

// A template named by a file, read from the asset store the first time it is asked for rather
// than when the file naming it is read: a catalogue of levels need not build every level at
// start. Authored like a reference, {"asset": "levels/level_01.json"} or null; the file must
// exist when the naming file is read, and its own errors (file and JSON pointer) come from Get.
// T is GameObject for the root itself, or a component type the root carries.
template <class T>
class LazyTemplate {
 public:
  LazyTemplate() = default;
  LazyTemplate(std::nullptr_t) {}
  // One already built, as tests and tools hand one over.
  LazyTemplate(T* loaded) : loaded_(loaded) {}
  LazyTemplate(AssetStore& store, std::string file) : store_(&store), file_(std::move(file)) {}

  // The template, reading its file on the first call; fails with the file and the pointer.
  Result<T*> Get() const {
    if (T* target = loaded_.Get()) return target;
    if (!store_) return Result<T*>::Failure(file_.empty() ? "no template" : file_ + ": no store");
    Result<GameObject*> root = store_->Template(file_);
    if (!root) return Result<T*>::Failure(root.error());
    T* target = RootTarget(*root.value());
    if (!target)
      return Result<T*>::Failure(file_ + ": /template: the root has no " +
                                 TypeRegistry::Get<T>().name + " component");
    loaded_ = target;
    return target;
  }
  // Whether the template has been built (or handed over built).
  bool IsLoaded() const { return loaded_.Get() != nullptr; }
  bool IsSet() const { return store_ != nullptr || loaded_.Get() != nullptr; }
  // No template named: an authored null, which a required field refuses.
  bool empty() const { return !IsSet(); }
  const std::string& file() const { return file_; }

 private:
  static T* RootTarget(GameObject& root) {
    if constexpr (std::is_same_v<T, GameObject>)
      return &root;
    else
      return root.GetComponent<T>();
  }

  AssetStore* store_ = nullptr;
  std::string file_;
  mutable Ref<T> loaded_;
};

namespace detail {
// The store that reads the file behind `context`; fails when the context has none.
AssetStore& StoreBehind(LoadContext& context);
// Reads {"asset": "<file>"} and checks that the file exists; fails otherwise.
std::string LoadLazyTemplateFile(const nlohmann::json& j, LoadContext& context);
}  // namespace detail

template <class T>
struct Codec<LazyTemplate<T>> {
  static void Load(const nlohmann::json& j, LazyTemplate<T>& value, LoadContext& context) {
    value = LazyTemplate<T>();
    if (j.is_null()) return;
    std::string file = detail::LoadLazyTemplateFile(j, context);
    value = LazyTemplate<T>(detail::StoreBehind(context), std::move(file));
  }
  static void Store(const LazyTemplate<T>&, nlohmann::json& j) { j = nullptr; }
  static void Copy(const LazyTemplate<T>& original, LazyTemplate<T>& copy, const CloneMap&) {
    copy = original;
  }
};

}  // namespace engine
