// A file named for later is read the first time it is asked for, not with the file that
// names it; its own errors still name its file and the JSON pointer, and a failed read leaves
// the store as it was, so asking again reads the file again.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/asset_store.h"
#include "engine/data/lazy_asset.h"
#include "tests/engine/data/data_test_support.h"
#include "tests/engine/data/test_types.h"

namespace engine::datatest {

// Test asset whose fields cover three shapes of lazy reference: a list, a required single one and
// one to a data asset. Loading a Stage checks that the named files exist but reads none of them;
// each is read when Get is first called on its reference.
class Stage : public Asset {
  ENGINE_TYPE(Stage) {
    // Required belongs to the field chained just before it, so only boss must be given. The tests
    // below leave out rooms or reward freely, while a null boss is refused.
    type.Field("rooms", &Stage::rooms)
        .Field("boss", &Stage::boss)
        .Required()
        .Field("reward", &Stage::reward);
  }
  std::vector<LazyAsset<Health>> rooms;
  LazyAsset<Health> boss;
  LazyAsset<WeaponPreset> reward;
};
ENGINE_REGISTER(Stage)

constexpr const char* kRoom =
    R"({"template": {"name": "Room", "components": [{"type": "Health", "fields": {"hp": 7}}]}})";

class LazyAssetTest : public DataTest {
 protected:
  // This override hides the base one, so DataTest::SetUp has to be called by hand or layer 8 would
  // have no name. Both room files are in place before each test, which then writes just its stage
  // and whatever it wants broken.
  void SetUp() override {
    DataTest::SetUp();
    assets_.Write("rooms/a.json", kRoom);
    assets_.Write("rooms/boss.json", kRoom);
  }
  // Returns an empty string when the load succeeds, so a caller searching for an expected message
  // fails instead of passing by accident. The new store on each call makes it read the text just
  // written, not a Stage kept from the case before.
  std::string StageError(const std::string& text) {
    assets_.Write("stage.json", text);
    AssetStore store(assets_.root());
    Result<Stage*> stage = store.Load<Stage>("stage.json");
    return stage ? std::string() : stage.error();
  }

  TempAssets assets_;
};

TEST_F(LazyAssetTest, TheNamedFileIsReadOnFirstUseOnly) {
  assets_.Write("stage.json", R"({"asset": "Stage", "fields": {
      "rooms": [{"asset": "rooms/a.json"}, null], "boss": {"asset": "rooms/boss.json"}}})");
  AssetStore store(assets_.root());
  Result<Stage*> stage = store.Load<Stage>("stage.json");
  ASSERT_TRUE(stage) << stage.error();
  EXPECT_FALSE(store.IsLoaded("rooms/a.json"));
  EXPECT_FALSE(stage.value()->rooms[0].IsLoaded());
  // A null in the list keeps its place as an empty reference, so later entries would not shift
  // down.
  EXPECT_TRUE(stage.value()->rooms[1].empty());

  Result<Health*> room = stage.value()->rooms[0].Get();
  ASSERT_TRUE(room) << room.error();
  EXPECT_EQ(room.value()->hp, 7);
  EXPECT_TRUE(store.IsLoaded("rooms/a.json"));
  // Getting one reference reads that one file; the boss named by the same stage stays unread.
  EXPECT_FALSE(store.IsLoaded("rooms/boss.json"));
  // Both calls give the same pointer, so the second one hands out the loaded component and not a
  // new copy.
  EXPECT_EQ(stage.value()->rooms[0].Get().value(), room.value());
}

TEST_F(LazyAssetTest, TheNamingFileIsRefusedForAMissingOrMalformedName) {
  struct Case {
    const char* fields;
    const char* expected;
  };
  // The expected texts are parts of the message, and some stop early. The last case supplies a
  // valid boss so that the missing required field cannot be the error reported in place of the bad
  // list entry.
  const Case cases[] = {
      {R"("boss": {"asset": "rooms/none.json"})",
       "stage.json: /fields/boss/asset: rooms/none.json: no such file in the assets folder"},
      {R"("boss": {"asset": "../a.json"})", "stage.json: /fields/boss/asset: asset path"},
      {R"("boss": {"path": "Room"})", "stage.json: /fields/boss/path: unknown member \"path\""},
      {R"("boss": "rooms/a.json")", "stage.json: /fields/boss: expected {\"asset\""},
      {R"("boss": null)", "stage.json: /fields/boss: is required"},
      {R"("boss": {"asset": "rooms/a.json"}, "rooms": [7])",
       "stage.json: /fields/rooms/0: expected {\"asset\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string error =
        StageError(std::string(R"({"asset": "Stage", "fields": {)") + c.fields + "}}");
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST_F(LazyAssetTest, ABadTemplateFailsWhenFirstAskedForAndCanBeReadOnceMended) {
  assets_.Write("stage.json",
                R"({"asset": "Stage", "fields": {"boss": {"asset": "rooms/boss.json"}}})");
  assets_.Write(
      "rooms/boss.json",
      R"({"template": {"name": "Boss", "components": [{"type": "Health", "fields": {"hp": "x"}}]}})");
  AssetStore store(assets_.root());
  Result<Stage*> stage = store.Load<Stage>("stage.json");
  ASSERT_TRUE(stage) << stage.error();

  Result<Health*> boss = stage.value()->boss.Get();
  ASSERT_FALSE(boss);
  EXPECT_NE(boss.error().find("rooms/boss.json: /template/components/0/fields/hp:"),
            std::string::npos)
      << boss.error();
  // The failed read must not count as loaded, or the second Get below could not pick up the mended
  // file.
  EXPECT_FALSE(store.IsLoaded("rooms/boss.json"));

  assets_.Write("rooms/boss.json", kRoom);
  // Store, Stage and reference are the same as before and only the file on disk has changed, so
  // success here shows that neither the store nor the reference held on to the failure.
  boss = stage.value()->boss.Get();
  ASSERT_TRUE(boss) << boss.error();
  EXPECT_EQ(boss.value()->hp, 7);
}

TEST_F(LazyAssetTest, ADataAssetIsReadOnFirstUseAndMustBeOfTheNamedType) {
  assets_.Write("presets/pistol.json", kPreset);
  assets_.Write("stage.json", R"({"asset": "Stage", "fields": {
      "boss": {"asset": "rooms/boss.json"}, "reward": {"asset": "presets/pistol.json"}}})");
  AssetStore store(assets_.root());
  Result<Stage*> stage = store.Load<Stage>("stage.json");
  ASSERT_TRUE(stage) << stage.error();
  EXPECT_FALSE(store.IsLoaded("presets/pistol.json"));
  Result<WeaponPreset*> reward = stage.value()->reward.Get();
  ASSERT_TRUE(reward) << reward.error();
  EXPECT_TRUE(store.IsLoaded("presets/pistol.json"));

  assets_.Write("stage.json", R"({"asset": "Stage", "fields": {
      "boss": {"asset": "rooms/boss.json"}, "reward": {"asset": "rooms/a.json"}}})");
  // The first store already holds a Stage under this name, so a new one is needed to read the
  // rewritten file.
  AssetStore other(assets_.root());
  stage = other.Load<Stage>("stage.json");
  // The stage still loads, because rooms/a.json exists and its kind is not looked at yet. The
  // mismatch with WeaponPreset comes out in Get.
  ASSERT_TRUE(stage) << stage.error();
  reward = stage.value()->reward.Get();
  ASSERT_FALSE(reward);
  EXPECT_NE(reward.error().find("rooms/a.json: /template: is a template, not a WeaponPreset"),
            std::string::npos)
      << reward.error();
}

}  // namespace engine::datatest
