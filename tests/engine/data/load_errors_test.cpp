/*
 * Checks that broken asset files are refused with an error saying where the fault lies, and that a
 * refused load leaves nothing of its own in the store. A table of cases, each a set of files and a
 * path to load, drives one parameterized test: it writes the files to a temp folder, loads the
 * path through a fresh AssetStore and searches the error for the expected text. Small helpers
 * build the JSON for the component, nesting and size cases. Two separate tests cover what the
 * table cannot: an object exactly at the size limits loads, and a failure in a store already in
 * use takes away only what that load brought in.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data_test_support.h"
#include "engine/data/asset_store.h"
#include "engine/data/template_limits.h"
#include "test_types.h"

namespace engine::datatest {
namespace {

// Picks the store call a case goes through: Template, Load<WeaponPreset> or LoadAny. The choice
// matters as much as the file, since TemplateWhereAnAssetIsExpected uses a valid template that is
// refused just because a weapon was asked for.
enum class LoadAs { Template, Weapon, Any };

// The files are pairs of path and text, written before the load, and the list is empty where the
// path itself is at fault. The name becomes part of the test's name, so it must be unique in the
// table and made of letters, digits or underscores, as GoogleTest requires.
struct ErrorCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string load;
  LoadAs as;
  std::string expected;  // a part of the error text, with the file and the JSON pointer
};

// Test listings name a case by its name instead of its raw bytes.
void PrintTo(const ErrorCase& errorCase, std::ostream* out) {
  *out << errorCase.name;
}

// A template whose root has one component of `type` with `fields`.
std::string OneComponent(const std::string& type, const std::string& fields) {
  // Both arguments are pasted in without escaping, so `fields` must be a whole JSON value with its
  // own braces. The component is the first one of the root, which is why the expected pointers
  // begin with /template/components/0/fields.
  return R"({"template": {"name": "Root", "components": [{"type": ")" + type + R"(", "fields": )" +
         fields + "}]}}";
}

// Builds the text from the inside out, wrapping the leaf in one more parent on each pass. The
// result is `levels` + 1 objects deep: Nested(2) gives N, N, Leaf, and Nested(70) gives 71, past
// the 64 that are allowed.
std::string Nested(int levels) {
  std::string text = R"({"name": "Leaf"})";
  for (int i = 0; i < levels; ++i)
    text = R"({"name": "N", "children": [)" + text + "]}";
  return R"({"template": )" + text + "}";
}

// `count` copies of `entry`, comma-separated, for the lists of an oversized object.
std::string Repeated(const std::string& entry, size_t count) {
  // The separator goes before every entry but the first, so a count of 3 gives "e, e, e" with no
  // trailing comma, which JSON would not accept. A count of 0 gives an empty string, which the
  // callers' brackets turn into an empty list.
  std::string text;
  for (size_t i = 0; i < count; ++i)
    text += (i ? ", " : "") + entry;
  return text;
}

// A template whose root holds `components` Health components and `children` empty children,
// optionally one level down under "Group".
std::string Sized(size_t components, size_t children, bool nested = false) {
  // The same object text serves both shapes, so the limits can be tried on the root and on a child
  // with equal content.
  const std::string object = R"({"name": "Root", "components": [)" +
                             Repeated(R"({"type": "Health"})", components) + R"(], "children": [)" +
                             Repeated(R"({"name": "C"})", children) + "]}";
  if (!nested) return R"({"template": )" + object + "}";
  // "Other" comes first to put the sized object at index 1. The pointer then has to read
  // /template/children/1, which a loader that reported index 0 for any child would get wrong.
  return R"({"template": {"name": "Top", "children": [{"name": "Other"}, )" + object + "]}}";
}

// Positions in a pointer count from zero. In WrongTypeInNestedRecordList the 2.5 is the second
// number in the second record, hence /damages/1/falloff/1. In CurveKeysAtTheSameTime the third key
// repeats the time of the first, so the error is at /curve/2 although the two are not neighbours.
// A fault in a referenced file is reported as a chain: ErrorInsideAReferencedFile expects the
// weapon field in t.json, then w.json with the pointer inside it. BadJson expects column 23
// because that is where the brace stands in place of a value.
std::vector<ErrorCase> LoadErrorCases() {
  // The size cases take their counts from the constants in template_limits.h, but the expected
  // texts spell the numbers out: 100 + 1 gives 101, 1500 + 1 gives 1501 and 1500 * 4 gives 6000. A
  // change to either limit needs those texts changed too. MissingSoundClip writes an .mp3 under
  // the right name to show that only .ogg and .wav files count. PathWithoutTheComponent uses an
  // empty path, which does find an object, but one that carries a Mover and no Health.
  return {
      {"UnknownComponentType",
       {{"t.json", R"({"template": {"name": "R", "components": [{"type": "Jetpack"}]}})"}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/components/0/type: unknown component type "Jetpack")"},
      {"UnknownField",
       {{"t.json", OneComponent("Health", R"({"hpp": 3})")}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/components/0/fields/hpp: unknown field "hpp" of Health)"},
      {"WrongType",
       {{"t.json", OneComponent("Health", R"({"hp": "lots"})")}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/components/0/fields/hp: expected a whole number, found a string"},
      {"WrongTypeInNestedRecordList",
       {{"w.json",
         R"({"asset": "WeaponPreset", "fields": {"stats": {"damages": [{}, {"falloff": [1, 2.5]}]}}})"}},
       "w.json",
       LoadAs::Weapon,
       "w.json: /fields/stats/damages/1/falloff/1: expected a whole number"},
      {"NumberOutOfRange",
       {{"w.json", R"({"asset": "WeaponPreset", "fields": {"stats": {"small": 256}}})"}},
       "w.json",
       LoadAs::Weapon,
       "w.json: /fields/stats/small: number out of range"},
      {"MissingSoundClip",
       {{"t.json", OneComponent("AudioSource", R"({"clip": "ghost"})")},
        {"audio/ghost.mp3", "not a clip format"}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/components/0/fields/clip: no sound clip "ghost": neither audio/ghost.ogg nor audio/ghost.wav exists)"},
      {"SoundClipOutsideTheAudioFolder",
       {{"t.json", OneComponent("AudioSource", R"({"clip": "../settings/x"})")}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/components/0/fields/clip: sound clip "../settings/x" must be a plain name under audio/)"},
      {"SoundNearDistanceNotAboveZero",
       {{"t.json", OneComponent("AudioSource", R"({"spatial": true, "nearDistance": -2})")}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/components/0/fields/nearDistance: the near distance must be above zero"},
      {"SoundFarDistanceBelowTheNear",
       {{"t.json", OneComponent("AudioSource", R"({"nearDistance": 12, "farDistance": 5})")}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/components/0/fields/farDistance: the far distance 5.000000 is nearer "
       "than the near distance 12.000000"},
      {"DanglingPath",
       {{"t.json", OneComponent("Mover", R"({"target": {"path": "Body/Head"}})")}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/components/0/fields/target/path: no object at path "Body/Head")"},
      {"PathWithoutTheComponent",
       {{"t.json", OneComponent("Mover", R"({"health": {"path": ""}})")}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/components/0/fields/health/path: object "" has no Health component)"},
      {"ComponentTypeThatDoesNotFit",
       {{"t.json", OneComponent("Mover", R"({"health": {"path": "", "component": "Mover"}})")}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/components/0/fields/health/component: component type "Mover" does not fit)"},
      {"UnknownMemberOfAReference",
       {{"t.json", OneComponent("Mover", R"({"target": {"path": "", "via": "x"}})")}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/components/0/fields/target/via: unknown member "via" of a reference)"},
      {"BadEnumName",
       {{"t.json", OneComponent("Mover", R"({"faction": "Zombie"})")}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/components/0/fields/faction: unknown value "Zombie" (one of: Living, Dead, Undead))"},
      {"BadLayerName",
       {{"t.json", R"({"template": {"name": "R", "layer": "Ghosts"}})"}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/layer: unknown layer name "Ghosts")"},
      {"LayerOutOfRange",
       {{"t.json", R"({"template": {"name": "R", "children": [{"name": "C", "layer": 32}]}})"}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/children/0/layer: layer 32 is not in 0..31"},
      {"ZeroQuaternion",
       {{"t.json", R"({"template": {"name": "R", "rotation": [0, 0, 0, 0]}})"}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/rotation: a rotation quaternion cannot be zero"},
      {"BadScale",
       {{"t.json", R"({"template": {"name": "R", "scale": "big"}})"}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/scale: expected a list of 3 numbers, found a string"},
      {"UnknownObjectMember",
       {{"t.json", R"({"template": {"name": "R", "colour": 1}})"}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/colour: unknown member "colour" of an object)"},
      {"MissingName",
       {{"t.json", R"({"template": {"name": "R", "children": [{"tag": "x"}]}})"}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/children/0: an object needs a "name")"},
      {"ChildrenNotAList",
       {{"t.json", R"({"template": {"name": "R", "children": {"name": "C"}}})"}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/children: expected a list of objects, found an object"},
      {"MissingFile",
       {},
       "levels/nothere.json",
       LoadAs::Template,
       "levels/nothere.json: no such file in the assets folder"},
      {"MissingReferencedFile",
       {{"t.json", OneComponent("Mover", R"({"weapon": {"asset": "weapons/gone.json"}})")}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/components/0/fields/weapon/asset: weapons/gone.json: no such file"},
      {"BadJson",
       {{"t.json", "{\"template\": {\"name\": }"}},
       "t.json",
       LoadAs::Template,
       "t.json: bad JSON: parse error at line 1, column 23"},
      {"EmptyFile", {{"t.json", ""}}, "t.json", LoadAs::Any, "t.json: bad JSON: "},
      {"NeitherTemplateNorAsset",
       {{"t.json", "[1, 2]"}},
       "t.json",
       LoadAs::Any,
       R"(t.json: expected {"template": <object>} or {"asset": "<type>")"},
      {"UnknownFileMember",
       {{"t.json", R"({"template": {"name": "R"}, "fields": {}})"}},
       "t.json",
       LoadAs::Any,
       R"(t.json: /fields: unknown member "fields" of a template file)"},
      {"UnknownAssetType",
       {{"a.json", R"({"asset": "Jetpack", "fields": {}})"}},
       "a.json",
       LoadAs::Any,
       R"(a.json: /asset: unknown data asset type "Jetpack")"},
      {"ComponentTypeAsAsset",
       {{"a.json", R"({"asset": "Health"})"}},
       "a.json",
       LoadAs::Any,
       R"(a.json: /asset: unknown data asset type "Health")"},
      {"WrongAssetTypeOfAReference",
       {{"t.json", OneComponent("Mover", R"({"weapon": {"asset": "s.json"}})")},
        {"s.json", R"({"asset": "GameSettings"})"}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/components/0/fields/weapon/asset: the asset is not a WeaponPreset"},
      {"TemplateWhereAnAssetIsExpected",
       {{"t.json", R"({"template": {"name": "R"}})"}},
       "t.json",
       LoadAs::Weapon,
       "t.json: /template: is a template, not a WeaponPreset"},
      {"PathInADataAsset",
       {{"w.json", R"({"asset": "WeaponPreset", "fields": {"pickup": {"path": "Body"}}})"}},
       "w.json",
       LoadAs::Weapon,
       "w.json: /fields/pickup/path: a data asset has no objects to reference by path"},
      {"ErrorInsideAReferencedFile",
       {{"t.json", OneComponent("Mover", R"({"weapon": {"asset": "w.json"}})")},
        {"w.json", R"({"asset": "WeaponPreset", "fields": {"stats": {"ammo": true}}})"}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/components/0/fields/weapon/asset: w.json: /fields/stats/ammo: expected "
       "a whole number, found a boolean"},
      {"AbsolutePath",
       {},
       "/etc/passwd",
       LoadAs::Any,
       R"(asset path "/etc/passwd" must be relative to the assets folder)"},
      {"PathLeavingTheFolder",
       {},
       "levels/../../secret.json",
       LoadAs::Any,
       R"(asset path "levels/../../secret.json" must not leave the assets folder)"},
      {"ReferenceLeavingTheFolder",
       {{"t.json", OneComponent("Mover", R"({"weapon": {"asset": "../w.json"}})")}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/components/0/fields/weapon/asset: asset path "../w.json" must not leave)"},
      {"UnknownOperation",
       {{"t.json",
         OneComponent(
             "Mover",
             R"({"onArrive": [{"target": "", "component": "Mover", "operation": "Fly"}]})")}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/components/0/fields/onArrive/0/operation: no operation "Fly" on Mover)"},
      {"WrongOperationArgument",
       {{"t.json",
         OneComponent(
             "Mover",
             R"({"onArrive": [{"target": "", "component": "Mover", "operation": "Boost", "arg": "x"}]})")}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/components/0/fields/onArrive/0/arg: this operation takes a number"},
      {"DanglingEventTarget",
       {{"t.json",
         OneComponent(
             "Mover",
             R"({"onArrive": [{"target": "Gone", "component": "Mover", "operation": "Boost"}]})")}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/components/0/fields/onArrive/0/target: no object at path "Gone")"},
      {"InstanceOfADataAsset",
       {{"t.json", R"({"template": {"name": "R", "children": [{"instance": "w.json"}]}})"},
        {"w.json", kPreset}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/children/0/instance: w.json: /asset: is a data asset (WeaponPreset), "
       "not a template to copy"},
      {"UnknownInstanceMember",
       {{"t.json",
         R"({"template": {"name": "R", "children": [{"instance": "c.json", "components": []}]}})"},
        {"c.json", R"({"template": {"name": "C"}})"}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/children/0/components: unknown member "components" of an instance)"},
      {"OverrideIndexOutOfRange",
       {{"t.json",
         R"({"template": {"name": "R", "children": [{"instance": "c.json", "overrides": [{"component": 2}]}]}})"},
        {"c.json", R"({"template": {"name": "C", "components": [{"type": "Health"}]}})"}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/children/0/overrides/0/component: component index 2 is out of range ("C" has 1 components))"},
      {"OverridePathMissing",
       {{"t.json",
         R"({"template": {"name": "R", "children": [{"instance": "c.json", "overrides": [{"path": "X", "component": 0}]}]}})"},
        {"c.json", R"({"template": {"name": "C"}})"}},
       "t.json",
       LoadAs::Template,
       R"(t.json: /template/children/0/overrides/0/path: no object at path "X" in the instance)"},
      {"CurveKeysAtTheSameTime",
       {{"t.json", OneComponent("CurveUser", R"({"curve": [[0, 1], [1, 2], [0, 3]]})")}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/components/0/fields/curve/2: two keys at time 0"},
      {"ObjectsNestedTooDeep",
       {{"t.json", Nested(70)}},
       "t.json",
       LoadAs::Template,
       "objects nested deeper than 64 levels"},
      {"ValuesNestedTooDeep",
       {{"t.json", OneComponent("Health", R"({"hp": )" + std::string(300, '[') +
                                              std::string(300, ']') + "}")}},
       "t.json",
       LoadAs::Template,
       "t.json: values nested deeper than 256 levels"},
      {"TooManyComponentsInOneObject",
       {{"t.json", Sized(kMaxComponentsPerObject + 1, 1)}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/components: 101 components in one object, more than the 100"},
      {"TooManyChildrenInOneObject",
       {{"t.json", Sized(1, kMaxChildrenPerObject + 1)}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/children: 1501 children in one object, more than the 1500"},
      {"TooManyComponentsInAChild",
       {{"t.json", Sized(100000, 0, true)}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/children/1/components: 100000 components in one object"},
      {"TooManyChildrenInAChild",
       {{"t.json", Sized(0, kMaxChildrenPerObject * 4, true)}},
       "t.json",
       LoadAs::Template,
       "t.json: /template/children/1/children: 6000 children in one object"},
  };
}

// DataTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base. DataTest also sets the layer names before each
// case and resets them afterwards.
class LoadErrorTest : public DataTest, public ::testing::WithParamInterface<ErrorCase> {};

// Runs once for each row of the table. Folder and store are local to the run, so no case can see
// the files or loaded assets of another.
TEST_P(LoadErrorTest, NamesTheFileAndThePointerAndLeavesTheStoreUnchanged) {
  const ErrorCase& error = GetParam();
  TempAssets assets;
  for (const auto& [path, text] : error.files)
    assets.Write(path, text);
  AssetStore store(assets.root());
  std::string message;
  // The three calls return different Result types, so each branch keeps its own result and copies
  // out just the message for the shared checks below. ASSERT_FALSE leaves the test at once if the
  // load succeeds, so error() is read only from a failed result.
  switch (error.as) {
    case LoadAs::Template: {
      Result<GameObject*> loaded = store.Template(error.load);
      ASSERT_FALSE(loaded.ok());
      message = loaded.error();
      break;
    }
    case LoadAs::Weapon: {
      Result<WeaponPreset*> loaded = store.Load<WeaponPreset>(error.load);
      ASSERT_FALSE(loaded.ok());
      message = loaded.error();
      break;
    }
    case LoadAs::Any: {
      Result<Object*> loaded = store.LoadAny(error.load);
      ASSERT_FALSE(loaded.ok());
      message = loaded.error();
      break;
    }
  }
  // A search and not an equality check, since the table holds parts of messages. The full message
  // is printed when the part is not found.
  EXPECT_NE(message.find(error.expected), std::string::npos) << message;
  // The store was empty before the load, so both counts must be back at zero. That includes files
  // that are valid in themselves, such as w.json in InstanceOfADataAsset, and objects built before
  // the fault was met.
  EXPECT_EQ(store.loadedCount(), 0u);
  EXPECT_EQ(store.storage().objectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, LoadErrorTest, ::testing::ValuesIn(LoadErrorCases()),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                           // Makes the row's name the last part of the test name, as in
                           // Table/LoadErrorTest.NamesTheFileAndThePointerAndLeavesTheStoreUnchanged/BadJson,
                           // so one case can be picked with a filter. Without it the rows would be
                           // numbered, and their names would shift when a row is inserted.
                           return info.param.name;
                         });

// The counterpart of the TooMany cases: 100 components and 1500 children together are accepted,
// while 101 or 1501 are refused. Between them they fix the limits as the largest allowed values.
TEST_F(DataTest, AnObjectAtTheSizeLimitsLoads) {
  TempAssets assets;
  assets.Write("t.json", Sized(kMaxComponentsPerObject, kMaxChildrenPerObject, true));
  AssetStore store(assets.root());
  Result<GameObject*> loaded = store.Template("t.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  // This counts the children of Top, which are "Other" and the full-size object, not the 1500
  // below the latter.
  EXPECT_EQ(loaded.value()->transform().childCount(), 2);
}

// Covers a store that is already in use, where undoing a failed load must tell apart files it
// brought in from files that were there before. The table cannot show this, as its stores start
// out empty.
TEST_F(DataTest, AFailedLoadKeepsWhatEarlierLoadsCached) {
  TempAssets assets;
  assets.Write("w.json", kPreset);
  // Loading ok.json also pulls in w.json through the weapon reference, so the store holds two
  // files before the failure.
  assets.Write("ok.json", OneComponent("Mover", R"({"weapon": {"asset": "w.json"}})"));
  assets.Write("p.json", R"({"template": {"name": "P"}})");
  // Mixes both kinds of dependency: w.json is already loaded, while p.json is new and is used
  // twice, as a child instance and as the spawn reference. The target path names no object, which
  // makes the load fail.
  assets.Write("bad.json",
               R"({"template": {"name": "R", "children": [{"instance": "p.json"}], "components": [
                   {"type": "Mover", "fields": {"weapon": {"asset": "w.json"}, "spawn": {"asset": "p.json"},
                                                "target": {"path": "Nowhere"}}}]}})");
  AssetStore store(assets.root());
  Result<GameObject*> ok = store.Template("ok.json");
  ASSERT_TRUE(ok.ok()) << ok.error();
  // Taken after the good load and before the bad one, as the number to return to.
  const size_t objects = store.storage().objectCount();

  Result<GameObject*> bad = store.Template("bad.json");
  ASSERT_FALSE(bad.ok());
  // The weapon came from the earlier load and stays; p.json was first pulled in by the failed
  // load and goes with it.
  EXPECT_EQ(store.loadedCount(), 2u);
  // The other of the two files is ok.json, whose Mover still refers to this weapon.
  EXPECT_TRUE(store.IsLoaded("w.json"));
  EXPECT_FALSE(store.IsLoaded("p.json"));
  EXPECT_FALSE(store.IsLoaded("bad.json"));
  // The count of files would not reveal objects left behind without an entry, so the number of
  // objects is compared as well.
  EXPECT_EQ(store.storage().objectCount(), objects);
  // The Mover loaded earlier must still point to the very preset the store hands out. Had the
  // failed load dropped w.json and read it again, the two pointers would no longer belong to the
  // same object.
  EXPECT_EQ(ok.value()->GetComponent<Mover>()->weapon.Get(),
            store.Load<WeaponPreset>("w.json").value());

  // Fixing the file on disk makes the next load succeed: the failure was not cached.
  assets.Write("bad.json", R"({"template": {"name": "R"}})");
  // The same store is used again, and the new text has no references, so success depends on
  // nothing but bad.json being read afresh.
  EXPECT_TRUE(store.Template("bad.json").ok());
}

}  // namespace
}  // namespace engine::datatest
