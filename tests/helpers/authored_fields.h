/*
 * Lets a test set a component's fields from a JSON literal. Load passes the JSON, the type's
 * reflection record and this object to LoadFields; references then resolve at once against the
 * tree under `root_`, so the named objects must exist before Load is called.
 */
#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/codec.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace EngineHelpers::testing {

// Fills a component's authored fields from JSON, as a loaded scene would. References name
// objects by their path from `root` ("" is the root itself).
class AuthoredFields : public engine::LoadContext {
 public:
  explicit AuthoredFields(engine::Transform& root) : root_(root) {}

  template <class T>
  void Load(T& component, const nlohmann::json& fields) {
    engine::LoadFields(fields, engine::TypeRegistry::Get<T>(), &component, *this);
  }

  // Calls `assign` before returning, not later. A null `componentType` asks for the game object
  // itself; otherwise the first component that is an instance of the type is taken.
  void ResolveLater(std::string path, const engine::TypeInfo* componentType,
                    std::function<void(engine::Object*)> assign) override {
    engine::Transform* found = path.empty() ? &root_ : root_.Find(path);
    if (!found) Fail("no object at " + path);
    if (!componentType) {
      assign(&found->gameObject());
      return;
    }
    for (const auto& component : found->gameObject().components()) {
      if (componentType->isInstance(*component)) {
        assign(component.get());
        return;
      }
    }
    Fail("no " + componentType->name + " at " + path);
  }
  // There is no return value, so this relies on Fail not coming back.
  engine::Object* LoadAsset(const std::string& assetPath) override {
    Fail("no assets here: " + assetPath);
  }

 protected:
  void Raise(const std::string& message) override {
    throw std::runtime_error(Pointer() + ": " + message);
  }

 private:
  // Not owned: the root must outlive this object.
  engine::Transform& root_;
};

}  // namespace EngineHelpers::testing
