#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace engine {

class AssetLoadSession;

// The LoadContext of one authored file. References by path are kept until the file's object
// tree is complete and then resolved from its root; a data asset has no tree, so there a path
// is an error.
class AssetFileContext final : public LoadContext {
 public:
  enum class Kind { Template, DataAsset };
  AssetFileContext(AssetLoadSession& session, std::string file, Kind kind)
      : session_(session), file_(std::move(file)), kind_(kind) {}

  void ResolveLater(std::string path, const TypeInfo* componentType,
                    std::function<void(Object*)> assign) override;
  Object* LoadAsset(const std::string& assetPath) override;
  bool HasAssetFile(const std::string& assetPath) const override;
  // A complete template to copy into this one.
  GameObject& LoadTemplateForInstance(const std::string& assetPath);

  // Hands every reference by path its target under `root`.
  void ResolveReferences(GameObject& root);
  // A component whose fields this file set, to be checked once its references are resolved;
  // the current pointer is where its fields were written.
  void CheckLater(Component& component);
  // Runs the authored checks of every component handed to CheckLater.
  void CheckComponents();

  // Fails unless every member of the object `j` is one of `allowed`; `what` names the thing.
  void CheckMembers(const nlohmann::json& j, std::initializer_list<std::string_view> allowed,
                    const std::string& what);

  AssetLoadSession& session() { return session_; }
  const std::string& file() const { return file_; }

 protected:
  void Raise(const std::string& message) override;

 private:
  struct PendingReference {
    std::string path;
    const TypeInfo* componentType;
    std::function<void(Object*)> assign;
    std::string pointer;  // where the reference was written
  };

  struct PendingCheck {
    Component* component;
    std::vector<std::string> pointer;
  };

  AssetLoadSession& session_;
  std::string file_;
  Kind kind_;
  std::vector<PendingReference> pending_;
  std::vector<PendingCheck> checks_;
};

}  // namespace engine
