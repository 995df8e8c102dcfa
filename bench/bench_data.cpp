// Loading and copying an authored template of 500 objects with a few components each.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/data/asset_store.h"

namespace {

class BenchSpinner : public engine::Component {
  // The names registered here are the keys that Node writes under "fields", so a renamed field has
  // to be changed in both places.
  ENGINE_TYPE(BenchSpinner) {
    type.Field("speed", &BenchSpinner::speed)
        .Field("axis", &BenchSpinner::axis)
        .Field("pivot", &BenchSpinner::pivot);
  }
  float speed = 0.0f;
  glm::vec3 axis{0.0f, 1.0f, 0.0f};
  engine::Ref<engine::Transform> pivot;
};
ENGINE_REGISTER(BenchSpinner)

class BenchHealth : public engine::Component {
  ENGINE_TYPE(BenchHealth) { type.Field("hp", &BenchHealth::hp).Field("tint", &BenchHealth::tint); }
  int hp = 100;
  engine::Color tint;
};
ENGINE_REGISTER(BenchHealth)

class BenchTags : public engine::Component {
  ENGINE_TYPE(BenchTags) { type.Field("tags", &BenchTags::tags).Field("root", &BenchTags::root); }
  std::vector<std::string> tags;
  engine::Ref<engine::GameObject> root;
};
ENGINE_REGISTER(BenchTags)

constexpr int kObjects = 500;
// With four children to an object, the 500 objects form a tree six levels deep: 1, 4, 16, 64 and
// 256 objects, then the remaining 159.
constexpr int kBranching = 4;

// Object i's children are kBranching * i + 1 ... kBranching * i + kBranching.
nlohmann::json Node(int index, const std::string& parentPath) {
  std::string name = std::to_string(index);
  name.insert(name.begin(), 'N');  // GCC 12 warns falsely (-Wrestrict) on "N" + std::string
  // The root contributes nothing to a path, so paths are relative to it: object 0 has "", object 1
  // has "N1" and its child 5 has "N1/N5".
  const std::string path = index == 0 ? "" : parentPath.empty() ? name : parentPath + "/" + name;
  nlohmann::json components = nlohmann::json::array();
  // The pivot refers to the parent by path, which gives the loader a reference to resolve on each
  // object. The root and its direct children both get the empty path.
  components.push_back(
      {{"type", "BenchSpinner"},
       {"fields",
        {{"speed", index * 0.5}, {"axis", {0, 1, 0}}, {"pivot", {{"path", parentPath}}}}}});
  components.push_back({{"type", "BenchHealth"}, {"fields", {{"hp", index}, {"tint", "#80FF40"}}}});
  // Even indices get a third component, so the template holds 500 + 500 + 250 = 1250 components.
  if (index % 2 == 0)
    components.push_back(
        {{"type", "BenchTags"}, {"fields", {{"tags", {"a", "b"}}, {"root", {{"path", ""}}}}}});
  nlohmann::json children = nlohmann::json::array();
  // The second condition cuts the tree off at 500 objects: object 124 would have children 497 to
  // 500 but gets only 497 to 499, and object 125 gets none.
  for (int child = kBranching * index + 1;
       child <= kBranching * index + kBranching && child < kObjects; ++child)
    children.push_back(Node(child, path));
  return {{"name", name},
          {"position", {index, 0, 0}},
          {"components", components},
          {"children", children}};
}

// Owns a temporary folder holding the generated template for as long as a benchmark runs. Declare
// it before the store that reads from it, so that the folder is removed last.
class TemplateFolder {
 public:
  TemplateFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "graverun-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) root_ = pattern;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a store can open it.
    std::ofstream(root_ / "big.json") << nlohmann::json{{"template", Node(0, "")}}.dump();
  }
  ~TemplateFolder() {
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

void BM_InstantiateTemplate500(benchmark::State& state) {
  TemplateFolder folder;
  engine::AssetStore store(folder.root());
  engine::Result<engine::GameObject*> loaded = store.Template("big.json");
  if (!loaded.ok()) {
    state.SkipWithError(loaded.error().c_str());
    return;
  }
  engine::Scene scene;
  for (auto _ : state) {
    engine::GameObject& copy = scene.Instantiate(*loaded.value());
    benchmark::DoNotOptimize(&copy);
    // Destroying the copy is kept out of the timing but done in each iteration, so that copies do
    // not pile up in the scene and slow the later iterations.
    state.PauseTiming();
    scene.Destroy(copy);
    scene.RunEndOfFrame();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(store.storage().objectCount());
}
BENCHMARK(BM_InstantiateTemplate500)->Unit(benchmark::kMicrosecond);

void BM_LoadTemplate500(benchmark::State& state) {
  TemplateFolder folder;
  for (auto _ : state) {
    // A new store for each iteration has no template from the one before, so the file is read and
    // parsed again. Its destruction at the end of the loop body is timed too.
    engine::AssetStore store(folder.root());
    engine::Result<engine::GameObject*> loaded = store.Template("big.json");
    if (!loaded.ok()) {
      state.SkipWithError(loaded.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(loaded.value());
  }
}
BENCHMARK(BM_LoadTemplate500)->Unit(benchmark::kMicrosecond);

}  // namespace
