// Types can declare the links they cannot work without and rules on their values as a whole;
// the loader refuses a file that breaks them, naming the file and the JSON pointer, so the code
// that uses such a link never needs to test it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/asset_store.h"
#include "tests/engine/data/data_test_support.h"
#include "tests/engine/data/test_types.h"

namespace engine::datatest {

// Required applies to the field added just before it, so weapon must be set while label may be
// left out.
struct Loadout {
  ENGINE_TYPE(Loadout) {
    type.Field("weapon", &Loadout::weapon).Required().Field("label", &Loadout::label);
  }
  Ref<WeaponPreset> weapon;
  std::string label;
};
ENGINE_REGISTER(Loadout)

class Armory : public Asset {
  // Loadout is nested here both as a value and as a list element, so its requirement has to be
  // found below the top level. Check adds a rule on the object as a whole.
  ENGINE_TYPE(Armory) {
    type.Field("main", &Armory::main)
        .Field("spares", &Armory::spares)
        .Field("racks", &Armory::racks)
        .Check(&Armory::CheckRacks);
  }
  Loadout main;
  std::vector<Loadout> spares;
  int racks = 0;

  // With racks 1 and no spares, 1 <= 0 is false and the load fails; with one spare, 1 <= 1 passes.
  void CheckRacks(LoadContext& context) const {
    // The cast keeps the comparison signed; against a size_t, a negative racks would turn into a
    // huge number.
    if (racks <= static_cast<int>(spares.size())) return;
    // While the scope lives, its name is part of the pointer, which makes the error read
    // /fields/racks.
    LoadContext::Scope scope(context, "racks");
    context.Fail("more racks than spares");
  }
};
ENGINE_REGISTER(Armory)

class Door : public Component {
  ENGINE_TYPE(Door) { type.Field("panel", &Door::panel).Required(); }
  Ref<GameObject> panel;
};
ENGINE_REGISTER(Door)

namespace {

// The panel link is a path to the door's own child, so it names an object that the same file
// creates.
const std::string kDoor = R"({"template": {"name": "Door", "components": [
    {"type": "Door", "fields": {"panel": {"path": "Panel"}}}], "children": [{"name": "Panel"}]}})";

struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  const char* load;
  const char* expected;  // empty: the load succeeds
};

// The pointer in a message can name a place the file does not contain: with no fields block at
// all, the armory still reports /fields/main/weapon. For an instance, an emptied link is reported
// at the override in house.json, not in door.json where the link was first set.
std::vector<LinkCase> RequiredLinkCases() {
  return {
      {"AMissingBlockStillHasItsRequiredLinks",
       {{"armory.json", R"({"asset": "Armory", "fields": {}})"}},
       "armory.json",
       "armory.json: /fields/main/weapon: is required but empty"},
      {"AFileWithoutFieldsIsChecked",
       {{"armory.json", R"({"asset": "Armory"})"}},
       "armory.json",
       "armory.json: /fields/main/weapon: is required but empty"},
      {"RecordsInAListAreChecked",
       {{"w.json", kPreset},
        {"armory.json", R"({"asset": "Armory", "fields": {"main": {"weapon": {"asset": "w.json"}},
            "spares": [{"weapon": {"asset": "w.json"}}, {"weapon": null}]}})"}},
       "armory.json",
       "armory.json: /fields/spares/1/weapon: is required but empty"},
      {"ATypeRuleNamesItsField",
       {{"w.json", kPreset},
        {"armory.json",
         R"({"asset": "Armory", "fields": {"main": {"weapon": {"asset": "w.json"}}, "racks": 1}})"}},
       "armory.json",
       "armory.json: /fields/racks: more racks than spares"},
      {"ACompleteAssetLoads",
       {{"w.json", kPreset},
        {"armory.json", R"({"asset": "Armory", "fields": {"main": {"weapon": {"asset": "w.json"}},
            "spares": [{"weapon": {"asset": "w.json"}}], "racks": 1}})"}},
       "armory.json",
       ""},
      {"AComponentWithoutFields",
       {{"door.json", R"({"template": {"name": "Door", "components": [{"type": "Door"}]}})"}},
       "door.json",
       "door.json: /template/components/0/fields/panel: is required but empty"},
      {"AComponentOnAChildWithANullLink",
       {{"door.json", R"({"template": {"name": "Root", "children": [{"name": "Hinge",
            "components": [{"type": "Health"}, {"type": "Door", "fields": {"panel": null}}]}]}})"}},
       "door.json",
       "door.json: /template/children/0/components/1/fields/panel: is required but empty"},
      {"ALinkByPathIsCheckedOnceResolved", {{"door.json", kDoor}}, "door.json", ""},
      {"AnOverrideThatEmptiesALink",
       {{"door.json", kDoor},
        {"house.json", R"({"template": {"name": "House", "children": [{"instance": "door.json",
            "overrides": [{"component": 0, "fields": {"panel": null}}]}]}})"}},
       "house.json",
       "house.json: /template/children/0/overrides/0/fields/panel: is required but empty"},
      {"AnInstanceWithoutOverridesKeepsItsCheckedLinks",
       {{"door.json", kDoor},
        {"house.json",
         R"({"template": {"name": "House", "children": [{"instance": "door.json"}]}})"}},
       "house.json",
       ""},
  };
}

class RequiredLinksTest : public DataTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(RequiredLinksTest, TheLoaderRefusesFilesThatLeaveThemEmpty) {
  const LinkCase& c = GetParam();
  TempAssets assets;
  // The files are written before loading, so links between them can resolve inside the temporary
  // folder.
  for (const auto& [path, text] : c.files)
    assets.Write(path, text);
  AssetStore store(assets.root());
  Result<Object*> loaded = store.LoadAny(c.load);
  if (std::string(c.expected).empty()) {
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    return;
  }
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << loaded.error();
  // A refused file leaves nothing behind, not even a w.json or door.json that it pulled in on the
  // way.
  EXPECT_EQ(store.loadedCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, RequiredLinksTest, ::testing::ValuesIn(RequiredLinkCases()),
                         [](const ::testing::TestParamInfo<LinkCase>& info) {
                           // GoogleTest puts this into the test's name, so case names must be
                           // unique and hold just letters, digits or underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace engine::datatest
