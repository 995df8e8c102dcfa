/*
 * Checks that a template with too many zombies in a stand or pieces in a prop is refused at load,
 * with an error that names the file, the list and the count. Each case builds two JSON fixtures,
 * one at the limit and one past it. `Load` writes a fixture into a temporary folder where the
 * shipped assets are linked, and loads it through a new store. The file names are numbered by
 * `loads_`, and the test works out the next number to know which name the error must contain.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/asset_store.h"
#include "game/AuthoredLimits.h"
#include "support/temp_folder.h"
#include "tests/game/level_test_support.h"

namespace Game {
namespace {

const std::filesystem::path kShippedAssets = std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets";

// `count` references to the object at `path`.
nlohmann::json ReferencesTo(const std::string& path, size_t count) {
  // The same path is repeated, so a single "Part" is enough for a list of 151: the limit counts
  // references, not distinct objects.
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < count; ++i)
    list.push_back({{"path", path}});
  return list;
}

// A template of one object "Group" holding `component` with `fields`, beside the object "Part"
// that its references name, made of `partComponents`.
nlohmann::json PropGroup(const std::string& component, nlohmann::json fields,
                         nlohmann::json partComponents) {
  // The component is the first and only one of the root object, which is why the expected errors
  // all point into /template/components/0/fields.
  return {{"template",
           {{"name", "Group"},
            {"components", {{{"type", component}, {"fields", std::move(fields)}}}},
            {"children", {{{"name", "Part"}, {"components", std::move(partComponents)}}}}}}};
}

const nlohmann::json kPieceBody = {{{"type", "BoxCollider"}}, {{"type", "Rigidbody"}}};
// An explicit empty array, because empty braces would make a JSON null and not a list of
// components.
const nlohmann::json kBarePiece = nlohmann::json::array();
const nlohmann::json kScreenPiece = {
    {{"type", "MeshRenderer"}, {"fields", {{"primitive", "Box"}}}}};

nlohmann::json StandOf(size_t zombies) {
  nlohmann::json stand =
      PropGroup("CheckPointEnemy", {{"_presetEnemies", ReferencesTo("Zombie", zombies)}},
                nlohmann::json::array());
  // Adds the object that the references name, next to the unused "Part". It is an instance of a
  // shipped template, so it can load only with the game's assets beside the fixture.
  stand["template"]["children"].push_back(
      {{"instance", "enemies/zombie_walker.json"}, {"name", "Zombie"}});
  return stand;
}

class AuthoredLimitsTest : public testing::LevelSceneTest {
 protected:
  // Loads `fixture` from a folder that holds the game's assets beside it.
  engine::Result<engine::GameObject*> Load(const nlohmann::json& fixture) {
    // Counts up before use, so the first fixture is fixture_1.json. The test relies on this
    // numbering.
    const std::string name = "fixture_" + std::to_string(++loads_) + ".json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the store reads it.
    std::ofstream(folder_.path() / name) << fixture.dump();
    // The result carries only a raw pointer, so the store is kept until the test ends instead of
    // being dropped on return.
    stores_.push_back(std::make_unique<engine::AssetStore>(folder_.path()));
    return stores_.back()->Template(name);
  }

  void SetUp() override {
    LevelSceneTest::SetUp();
    // Links each top-level entry instead of copying it, so paths inside a fixture resolve as they
    // do in the real assets folder.
    for (const auto& entry : std::filesystem::directory_iterator(kShippedAssets))
      std::filesystem::create_directory_symlink(entry.path(),
                                                folder_.path() / entry.path().filename());
  }

  testsupport::TempFolder folder_;
  // Declared after `folder_`, so the stores are destroyed before the folder they read from.
  std::vector<std::unique_ptr<engine::AssetStore>> stores_;
  int loads_ = 0;
};

// Each group past its limit is refused, naming the fixture and the list at fault; the same
// group at its limit loads.
TEST_F(AuthoredLimitsTest, StandsAndPropsPastTheirLimitsAreRefusedNamingTheFileAndTheList) {
  const size_t pieces = kMaxPiecesPerProp;
  struct Case {
    const char* name;
    nlohmann::json atLimit;
    nlohmann::json pastLimit;
    const char* expected;  // after the fixture's name
  };
  // The expected texts spell the limits out as 100 and 150, so changing a constant means changing
  // them too. For the props with two lists the totals are what count: the television goes from 149
  // + 1 = 150 to 150 + 1 = 151, the closet from 100 + 50 to 100 + 51.
  const Case cases[] = {
      {"stand", StandOf(kMaxZombiesPerStand), StandOf(kMaxZombiesPerStand + 1),
       "/template/components/0/fields/_presetEnemies: 101 zombies in one stand, more than the 100"},
      {"stand of 400", StandOf(kMaxZombiesPerStand), StandOf(400),
       "/template/components/0/fields/_presetEnemies: 400 zombies in one stand"},
      {"door",
       PropGroup("DestructibleDoor", {{"_rbPieces", ReferencesTo("Part", pieces)}}, kPieceBody),
       PropGroup("DestructibleDoor", {{"_rbPieces", ReferencesTo("Part", pieces + 1)}}, kPieceBody),
       "/template/components/0/fields/_rbPieces: 151 pieces in one prop, more than the 150"},
      {"table",
       PropGroup("DestroyObject", {{"_rbDestroyPieces", ReferencesTo("Part", pieces)}}, kPieceBody),
       PropGroup("DestroyObject", {{"_rbDestroyPieces", ReferencesTo("Part", pieces + 1)}},
                 kPieceBody),
       "/template/components/0/fields/_rbDestroyPieces: 151 pieces"},
      {"fridge",
       PropGroup("FridgeDestroy", {{"_pieces", ReferencesTo("Part", pieces)}}, kBarePiece),
       PropGroup("FridgeDestroy", {{"_pieces", ReferencesTo("Part", pieces + 1)}}, kBarePiece),
       "/template/components/0/fields/_pieces: 151 pieces"},
      {"washing machine",
       PropGroup("WashingMachineDestroy", {{"_pieces", ReferencesTo("Part", pieces)}}, kBarePiece),
       PropGroup("WashingMachineDestroy", {{"_pieces", ReferencesTo("Part", pieces + 1)}},
                 kBarePiece),
       "/template/components/0/fields/_pieces: 151 pieces"},
      {"roof",
       PropGroup("RoofDestroy", {{"_rigidbodies", ReferencesTo("Part", pieces)}}, kPieceBody),
       PropGroup("RoofDestroy", {{"_rigidbodies", ReferencesTo("Part", pieces + 1)}}, kPieceBody),
       "/template/components/0/fields/_rigidbodies: 151 pieces"},
      // Two lists of one prop count together; the list where the total passes is named.
      {"television",
       PropGroup("TVDestroy",
                 {{"_pieces", ReferencesTo("Part", pieces - 1)},
                  {"_piecesScreen", ReferencesTo("Part", 1)}},
                 kScreenPiece),
       PropGroup(
           "TVDestroy",
           {{"_pieces", ReferencesTo("Part", pieces)}, {"_piecesScreen", ReferencesTo("Part", 1)}},
           kScreenPiece),
       "/template/components/0/fields/_piecesScreen: 151 pieces"},
      {"closet",
       PropGroup("WoodClosetDestroy",
                 {{"_piecesDoorLeft", ReferencesTo("Part", 100)},
                  {"_piecesDoorRight", ReferencesTo("Part", pieces - 100)}},
                 kBarePiece),
       PropGroup("WoodClosetDestroy",
                 {{"_piecesDoorLeft", ReferencesTo("Part", 100)},
                  {"_piecesDoorRight", ReferencesTo("Part", pieces - 99)}},
                 kBarePiece),
       "/template/components/0/fields/_piecesDoorRight: 151 pieces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Result<engine::GameObject*> fits = Load(c.atLimit);
    EXPECT_TRUE(fits) << fits.error();
    // Must sit between the two loads: in the first case `loads_` is 1 here, and the refused
    // fixture becomes fixture_2.json.
    const std::string file = "fixture_" + std::to_string(loads_ + 1) + ".json: ";
    engine::Result<engine::GameObject*> refused = Load(c.pastLimit);
    // Fatal, since there is no error text to search if the load succeeded. The cases after it are
    // then not run.
    ASSERT_FALSE(refused);
    // Looks for a substring, so an expected text may stop early, as "151 pieces" does.
    EXPECT_NE(refused.error().find(file + c.expected), std::string::npos) << refused.error();
  }
}

}  // namespace
}  // namespace Game
