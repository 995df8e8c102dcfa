/*
 * Feeds damaged copies of the fixture files to the loader and checks that each load either
 * succeeds or fails with an error text and unchanged store counts. A test writes a mutated
 * document into a temporary assets folder, and LoadAll reads it through a fresh store. Templates
 * that do load are instantiated in a scene and their events are invoked, so damage that passes
 * loading still gets exercised. One test replaces each value systematically, one mutates text at
 * random from a fixed seed, and one uses handmade deep or self-referencing files. Tests that
 * mutate a fixture must write the original back before moving on, because the fixtures refer to
 * each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_test_support.h"
#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
#include "engine/math/random.h"
#include "test_types.h"

// Broken versions of the valid fixtures must load or fail cleanly: never crash, never leave a
// half-loaded file behind. Run it under the asan preset as well.

namespace engine::datatest {
namespace {

const char* const kFixtureFiles[] = {
    "weapons/pistol.json",    "weapons/shotgun.json",    "settings/game.json",
    "templates/pickup.json",  "templates/walker.json",   "templates/level.json",
    "templates/variant.json", "templates/self_ref.json",
};
// Files that pull in most of the others, loaded after each mutation as well.
const char* const kEntryFiles[] = {"templates/level.json", "settings/game.json"};

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += part;
  return text;
}

// Wraps a leaf in the given number of parents, so the result is levels + 1 objects deep: 1 gives N
// with the child Leaf, and 80 gives 81 objects, past the 64 levels that the load error table
// expects as the limit.
std::string NestedObjects(int levels) {
  return Repeat(R"({"name": "N", "children": [)", levels) + R"({"name": "Leaf"})" +
         Repeat("]}", levels);
}

// One value of each kind, with the edge cases of numbers, put in place of every authored value.
std::vector<nlohmann::json> EveryKindOfValue(const std::string& self) {
  using nlohmann::json;
  // 4294967296 is one more than the unsigned 32-bit maximum, and 1e308 is finite as a double but
  // too large for a float. The entries with self point the file back at itself, once by reference
  // and once as a copied instance.
  return {nullptr,
          true,
          -1,
          4294967296LL,
          1e308,
          0.5,
          "",
          "NaN",
          json::array(),
          json::object(),
          json::array({0, 0, 0, 0}),
          {{"path", "Nope/Nope"}},
          {{"asset", self}},
          {{"instance", self}}};
}

// Rarer shapes: edge numbers, wrong references, events, components, deep nesting, huge text.
std::vector<nlohmann::json> OddValues(const std::string& self) {
  using nlohmann::json;
  // Several entries sit on a boundary: 31 is the last valid layer and 32 the first invalid one,
  // 2147483648 is one past the signed 32-bit maximum, and 1e-320 is a subnormal double. The 200
  // nested arrays are by themselves below the 256-level limit on values, while the 80 nested
  // objects exceed the limit on objects.
  return {
      false,
      0,
      31,
      32,
      2147483648LL,
      INT64_MIN,
      UINT64_MAX,
      -1e308,
      1e-320,
      -0.0,
      "Infinity",
      "-inf",
      "#zzzzzz",
      "#FF00FF80",
      "Enemies",
      "Dead",
      "hold",
      "Body/Head",
      json::array({1, 2}),
      json::array({1, 2, 3}),
      json::array({json::array({0, 1}), json::array({0, 1})}),
      json::array({"a", 1, nullptr}),
      {{"path", ""}},
      {{"path", "Body/Head"}},
      {{"path", 7}},
      {{"path", ""}, {"component", "Mover"}},
      {{"path", ""}, {"component", "Nope"}},
      {{"path", "Body"}, {"asset", self}},
      {{"asset", "../x.json"}},
      {{"asset", "/etc/passwd"}},
      {{"asset", ""}},
      {{"asset", "templates/walker.json"}},
      {{"asset", "weapons/pistol.json"}},
      {{"asset", "settings/game.json"}},
      {{"instance", "templates/walker.json"}},
      {{"instance", 3}},
      {{"name", "X"}, {"components", json::array({{{"type", "Mover"}}})}},
      json::array({{{"type", "Health"}, {"fields", {{"hp", 1}}}}}),
      json::array({{{"target", ""}, {"component", "Mover"}, {"operation", "Boost"}, {"arg", 1}}}),
      json::array(
          {{{"target", "Body"}, {"component", "Health"}, {"operation", "Damage"}, {"arg", "x"}}}),
      json::array({{{"target", "Gone"}, {"component", "Mover"}, {"operation", "Say"}}}),
      json::array({{{"instance", self}}}),
      json::parse(NestedObjects(80)),
      json::parse(Repeat("[", 200) + Repeat("]", 200)),
      std::string(100000, 'z'),
  };
}

// Every value in the document with its pointer, parents first.
void CollectPointers(const nlohmann::json& j, const nlohmann::json::json_pointer& at,
                     std::vector<nlohmann::json::json_pointer>& out) {
  // The document itself comes first, as the empty pointer, so callers also get to replace or pick
  // the root. For {"a": [1]} the result is "", "/a", "/a/0".
  out.push_back(at);
  if (j.is_object()) {
    for (const auto& [key, value] : j.items())
      CollectPointers(value, at / key, out);
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      CollectPointers(j[i], at / i, out);
  }
}

class LoaderFuzz : public DataTest {
 protected:
  void SetUp() override {
    // The base set-up names layer 8, which the fixtures use by name; without it even undamaged
    // files could fail.
    DataTest::SetUp();
    assets_.CopyFixtures();
  }

  // Loads the files into a fresh store and checks each outcome.
  void LoadAll(const std::vector<std::string>& paths) {
    // A new store per call keeps assets cached from an earlier mutation out of this one. The scene
    // is declared after the store, so it is destroyed first, while the templates its copies came
    // from still exist.
    AssetStore store(assets_.root());
    Scene live;
    for (const std::string& path : paths) {
      // The counts are taken before each path because earlier paths in the list may already have
      // filled the store; a failed load must return to these numbers, not to zero.
      const size_t cached = store.loadedCount();
      const size_t objects = store.storage().objectCount();
      Result<Object*> loaded = store.LoadAny(path);
      ++loads_;
      if (!loaded.ok()) {
        ++failures_;
        // A failed ASSERT returns from LoadAll only, so the tests that loop have to check
        // HasFatalFailure themselves.
        ASSERT_FALSE(loaded.error().empty());
        ASSERT_EQ(store.loadedCount(), cached) << loaded.error();
        ASSERT_EQ(store.storage().objectCount(), objects) << loaded.error();
        continue;
      }
      // Data assets are not GameObjects, so the cast gives null and they count as loaded without
      // being instantiated.
      auto* root = dynamic_cast<GameObject*>(loaded.value());
      if (!root) continue;
      GameObject& copy = live.Instantiate(*root);
      for (Mover* mover : copy.GetComponentsInChildren<Mover>(true))
        mover->onArrive.Invoke();
    }
  }

  // The mutated file alone, then the entry files that reach it through references.
  void WriteAndLoad(const std::string& path, const std::string& text, bool withEntries = false) {
    assets_.Write(path, text);
    std::vector<std::string> paths = {path};
    // The entry files go through the same store after the mutated file, so they meet either its
    // cached result or, if it failed, the broken file again.
    if (withEntries) paths.insert(paths.end(), std::begin(kEntryFiles), std::end(kEntryFiles));
    LoadAll(paths);
  }

  TempAssets assets_;
  int loads_ = 0;
  int failures_ = 0;
};

TEST_F(LoaderFuzz, EveryAuthoredValueReplacedByValuesOfOtherKinds) {
  for (const char* file : kFixtureFiles) {
    const std::string original = ReadText(FixturesRoot() / file);
    const nlohmann::json document = nlohmann::json::parse(original);
    std::vector<nlohmann::json::json_pointer> pointers;
    CollectPointers(document, nlohmann::json::json_pointer(), pointers);
    const std::vector<nlohmann::json> values = EveryKindOfValue(file);
    for (const auto& pointer : pointers) {
      for (const nlohmann::json& value : values) {
        nlohmann::json mutated = document;
        // With the empty pointer this assignment replaces the whole document, which covers files
        // whose top level has the wrong kind.
        mutated[pointer] = value;
        SCOPED_TRACE(std::string(file) + " " + pointer.to_string() + " = " +
                     value.dump().substr(0, 80));
        WriteAndLoad(file, mutated.dump());
        if (HasFatalFailure()) return;
      }
    }
    assets_.Write(file, original);
  }
  // Both outcomes must occur. No failures would mean the mutations never reached the loader, and
  // only failures would mean that even harmless replacements, or the set-up itself, are rejected.
  EXPECT_GT(failures_, 0);
  EXPECT_LT(failures_, loads_);
}

// Byte flips, truncations, stray punctuation, NaN-like numbers, odd values, dropped and unknown
// members.
std::string MutateText(const std::string& text, const nlohmann::json& document,
                       const std::vector<nlohmann::json>& oddValues, Random& random) {
  std::string mutated = text;
  // Picks an index below size, which relies on Range leaving out its upper bound. Callers that
  // index with it must pass a size above zero.
  auto at = [&](size_t size) {
    return static_cast<size_t>(random.Range(0, static_cast<int>(size)));
  };
  // With the upper bound left out, 4, 5 and 6 all reach the default branch, so three draws in
  // seven edit the parsed document and the rest edit raw text.
  switch (random.Range(0, 7)) {
    case 0:
      for (int flips = random.Range(1, 5); flips > 0; --flips)
        mutated[at(mutated.size())] = static_cast<char>(random.Range(0, 256));
      return mutated;
    case 1:
      // The cut always removes at least one character, and a draw of 0 leaves an empty file.
      return mutated.substr(0, at(mutated.size()));
    case 2: {
      // The escaped backslash is followed by the digit zero, not by a null byte. The - 1 below
      // leaves out the terminator, and the + 1 on the text size allows an insert at the very end.
      static const char kPunctuation[] = "{}[]\",:\\0-e.";
      for (int inserts = random.Range(1, 4); inserts > 0; --inserts)
        mutated.insert(at(mutated.size() + 1), 1, kPunctuation[at(sizeof(kPunctuation) - 1)]);
      return mutated;
    }
    case 3: {
      static const char* const kNumbers[] = {
          "NaN", "Infinity", "-Infinity", "1e999", "-1e999", "99999999999999999999999",
          "-0",  "0x10",     "1.",        ".5",    "+1"};
      std::vector<size_t> digits;
      for (size_t i = 0; i < mutated.size(); ++i)
        if (mutated[i] >= '0' && mutated[i] <= '9') digits.push_back(i);
      if (digits.empty()) return mutated;
      // Only one digit is replaced, so the new token merges with its neighbours: putting NaN in
      // place of the 2 in 12 gives 1NaN. Digits inside strings can be hit as well.
      mutated.replace(digits[at(digits.size())], 1, kNumbers[at(std::size(kNumbers))]);
      return mutated;
    }
    default: {
      std::vector<nlohmann::json::json_pointer> pointers;
      CollectPointers(document, nlohmann::json::json_pointer(), pointers);
      nlohmann::json changed = document;
      const auto& pointer = pointers[at(pointers.size())];
      if (random.Range(0, 2) == 0) {
        changed[pointer] = oddValues[at(oddValues.size())];
        return changed.dump();
      }
      // The root has no parent to remove it from or add a member to, so the text is returned as it
      // was.
      if (pointer.empty()) return mutated;
      nlohmann::json& parent = changed[pointer.parent_pointer()];
      if (random.Range(0, 2) == 0) {
        // An object loses the chosen member, but an array loses its first element whichever one
        // was chosen, so the later elements shift down.
        if (parent.is_object())
          parent.erase(pointer.back());
        else if (parent.is_array() && !parent.empty())
          parent.erase(parent.begin());
      } else if (parent.is_object()) {
        parent["surprise"] = 1;
      }
      return changed.dump();
    }
  }
}

TEST_F(LoaderFuzz, RandomTextMutationsOfEveryFixture) {
  // The fixed seed makes a failing round repeatable. One generator serves all files in turn, so
  // adding or reordering fixtures changes the mutations of those after it.
  Random random(20240611);
  for (const char* file : kFixtureFiles) {
    const std::string original = ReadText(FixturesRoot() / file);
    const nlohmann::json document = nlohmann::json::parse(original);
    const std::vector<nlohmann::json> oddValues = OddValues(file);
    for (int round = 0; round < 150; ++round) {
      const std::string mutated = MutateText(original, document, oddValues, random);
      SCOPED_TRACE(std::string(file) + " round " + std::to_string(round) + ": " +
                   mutated.substr(0, 200));
      WriteAndLoad(file, mutated, true);
      if (HasFatalFailure()) return;
    }
    assets_.Write(file, original);
  }
  EXPECT_GT(failures_, 0);
}

TEST_F(LoaderFuzz, DeepNestingAndSelfReferencesFailCleanly) {
  WriteAndLoad("deep_objects.json", R"({"template": )" + NestedObjects(1000) + "}");
  // The 100000 brackets are never closed, so this file is both very deep and incomplete.
  WriteAndLoad("deep_arrays.json", R"({"template": )" + Repeat("[", 100000) + "}");
  WriteAndLoad("self_instance.json",
               R"({"template": {"name": "S", "children": [{"instance": "self_instance.json"}]}})");
  WriteAndLoad("root_instance.json", R"({"template": {"instance": "root_instance.json"}})");
  WriteAndLoad("self_asset.json",
               R"({"asset": "WeaponPreset", "fields": {"upgrade": {"asset": "self_asset.json"}}})");
  WriteAndLoad(
      "asset_as_template.json",
      R"({"asset": "WeaponPreset", "fields": {"pickup": {"asset": "asset_as_template.json"}}})");
  std::string chain;
  // Each file holds just one child, but file 0 expands through 100 instances to 101 nested
  // objects. Depth therefore has to be bounded across files and not only within one document.
  for (int i = 0; i < 100; ++i)
    assets_.Write("chain/" + std::to_string(i) + ".json",
                  R"({"template": {"name": "C", "children": [{"instance": "chain/)" +
                      std::to_string(i + 1) + R"(.json"}]}})");
  assets_.Write("chain/100.json", R"({"template": {"name": "End"}})");
  LoadAll({"chain/0.json"});
  EXPECT_EQ(failures_, 6);  // all but the self-referencing asset (a reference, not a copy)
}

}  // namespace
}  // namespace engine::datatest
