/*
 * Collects the work that has to wait until a template's object tree is complete, and reports
 * problems with their file and place. While the file is read, ResolveLater and CheckLater queue
 * entries; afterwards ResolveReferences must run before CheckComponents, so that the checks see
 * the references filled in. Other files are reached through the shared session.
 */
#include "engine/data/file_context.h"

#include <filesystem>

#include "engine/core/codec.h"
#include "engine/data/load_error.h"
#include "engine/data/load_session.h"

namespace engine {

void AssetFileContext::Raise(const std::string& message) {
  throw AssetLoadError(LocatedMessage(file_, Pointer(), message));
}

void AssetFileContext::ResolveLater(std::string path, const TypeInfo* componentType,
                                    std::function<void(Object*)> assign) {
  if (kind_ == Kind::DataAsset)
    Fail("a data asset has no objects to reference by path; use {\"asset\": \"<file>\"}");
  // The pointer is saved now because the scopes that form it are gone by the time the reference is
  // resolved.
  pending_.push_back({std::move(path), componentType, std::move(assign), Pointer()});
}

Object* AssetFileContext::LoadAsset(const std::string& assetPath) {
  try {
    return session_.Load(assetPath).object;
  } catch (const AssetLoadError& error) {
    // The caught text already names the nested file and place; failing again adds this file and
    // the spot that asked for it, giving a chain from the outer file inwards.
    Fail(error.what());
  }
}

bool AssetFileContext::HasAssetFile(const std::string& assetPath) const {
  std::error_code error;
  // With the error_code overload, a file system error counts as "no such file" instead of
  // throwing.
  return std::filesystem::is_regular_file(session_.assetsRoot() / assetPath, error);
}

GameObject& AssetFileContext::LoadTemplateForInstance(const std::string& assetPath) {
  try {
    return session_.LoadForInstance(assetPath);
  } catch (const AssetLoadError& error) {
    Fail(error.what());
  }
}

void AssetFileContext::ResolveReferences(GameObject& root) {
  for (PendingReference& reference : pending_) {
    Transform* found = root.transform().Find(reference.path);
    if (!found)
      throw AssetLoadError(
          LocatedMessage(file_, reference.pointer,
                         "no object at path \"" + reference.path + "\" in this template"));
    GameObject& object = found->gameObject();
    // No component type means the reference is to the object itself.
    if (!reference.componentType) {
      reference.assign(&object);
      continue;
    }
    Component* match = nullptr;
    for (const auto& component : object.components()) {
      // A derived type also matches, and the first match in component order wins if there are
      // several.
      if (component->type().IsA(*reference.componentType)) {
        match = component.get();
        break;
      }
    }
    if (!match)
      throw AssetLoadError(LocatedMessage(file_, reference.pointer,
                                          "object \"" + reference.path + "\" has no " +
                                              reference.componentType->name + " component"));
    reference.assign(match);
  }
  pending_.clear();
}

void AssetFileContext::CheckLater(Component& component) {
  // Holds a plain pointer, so the component must stay alive until CheckComponents has run.
  checks_.push_back({&component, PointerTokens()});
}

void AssetFileContext::CheckComponents() {
  for (const PendingCheck& check : checks_) {
    // Restores the place where the fields were written, so a late failure is reported there.
    Scope scope(*this, check.pointer);
    CheckAuthored(check.component->type(), static_cast<Object*>(check.component), *this);
  }
  checks_.clear();
}

void AssetFileContext::CheckMembers(const nlohmann::json& j,
                                    std::initializer_list<std::string_view> allowed,
                                    const std::string& what) {
  for (const auto& [member, value] : j.items()) {
    bool known = false;
    for (std::string_view name : allowed)
      known = known || member == name;
    if (known) continue;
    std::string list;
    for (std::string_view name : allowed)
      list += (list.empty() ? "" : ", ") + std::string(name);
    // Entered only for an unknown member, so the error points at that member and not at the object
    // around it.
    Scope scope(*this, member);
    Fail("unknown member \"" + member + "\" of " + what + " (known: " + list + ")");
  }
}

}  // namespace engine
