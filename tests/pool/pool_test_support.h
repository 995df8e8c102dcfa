#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"

namespace SimplePool::testing {

// A pooled thing with a field, to see that copies carry the template's values.
class Shell : public engine::Component {
  ENGINE_TYPE(Shell) { type.Field("calibre", &Shell::calibre); }
  int calibre = 12;
};
ENGINE_REGISTER(Shell)

// Reads authored fields into a component, with {"asset": name} naming a template of the fixture.
class FieldLoader : public engine::LoadContext {
 public:
  std::map<std::string, engine::Object*> assets;

  template <class T>
  void Load(T& component, const nlohmann::json& fields) {
    engine::LoadFields(fields, engine::TypeRegistry::Get<T>(), &component, *this);
  }
  void ResolveLater(std::string, const engine::TypeInfo*,
                    std::function<void(engine::Object*)>) override {
    Fail("references inside the template are not used here");
  }
  engine::Object* LoadAsset(const std::string& assetPath) override {
    auto it = assets.find(assetPath);
    if (it == assets.end()) Fail("no asset " + assetPath);
    return it->second;
  }

 protected:
  void Raise(const std::string& message) override {
    throw std::runtime_error(Pointer() + ": " + message);
  }
};

// A live scene to pool into and a storage scene holding the templates, as loaded data would.
struct PoolFixture {
  engine::Application app{std::make_unique<engine::FixedTimeSource>(1.0f / 60)};
  engine::Scene& scene = app.scene();
  engine::Scene templates{engine::SceneMode::Storage};

  engine::GameObject& MakeTemplate(const char* name, int calibre = 12) {
    engine::GameObject& prefab = templates.CreateObject(name);
    prefab.AddComponent<Shell>().calibre = calibre;
    loader.assets[name] = &prefab;
    return prefab;
  }

  FieldLoader loader;
};

}  // namespace SimplePool::testing
