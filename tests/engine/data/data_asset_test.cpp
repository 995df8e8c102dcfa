/*
 * Loads fixture assets from the source tree through an AssetStore and checks the values read, the
 * type checks and the sharing of cached objects. Load<T> gives typed data assets and Template
 * gives object templates. Calls within one test share a store, so equal pointers show that a file
 * was built once, while a new store per test keeps the caches apart. The last test loads no file
 * and looks up type names after a store has been constructed.
 */
#include <gtest/gtest.h>

#include "data_test_support.h"
#include "engine/data/asset_store.h"
#include "test_types.h"

namespace engine::datatest {
namespace {

using DataAssetTest = DataTest;

TEST_F(DataAssetTest, EveryRecordFieldKindIsRead) {
  AssetStore store(FixturesRoot());
  Result<WeaponPreset*> loaded = store.Load<WeaponPreset>("weapons/pistol.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  const WeaponPreset& pistol = *loaded.value();
  EXPECT_EQ(pistol.assetPath(), "weapons/pistol.json");
  const WeaponStats& stats = pistol.stats;
  EXPECT_EQ(stats.name, "Pistol");
  EXPECT_EQ(stats.ammo, 12);
  EXPECT_FLOAT_EQ(stats.fireRate, 2.5f);
  EXPECT_DOUBLE_EQ(stats.spread, 0.125);
  EXPECT_FALSE(stats.automatic);
  // 200 is past the signed byte maximum of 127, and -9000000000 below needs more than 32 bits, so
  // a read through a narrower type would change either value.
  EXPECT_EQ(stats.small, 200);
  EXPECT_EQ(stats.big, -9000000000LL);
  EXPECT_EQ(stats.recoil, glm::vec2(0.5f, 1.0f));
  EXPECT_EQ(stats.grid, glm::ivec2(2, 3));
  EXPECT_EQ(stats.offset, glm::vec3(0, 1.5f, -2));
  EXPECT_EQ(stats.tint, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  // The rotation is checked by its effect: it must turn the +Z axis onto +X. The tolerance allows
  // for rounding in the quaternion product.
  EXPECT_NEAR((stats.aim * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5f);
  EXPECT_EQ(stats.color, Color(1.0f, 128 / 255.0f, 0.0f, 1.0f));
  ASSERT_EQ(stats.damages.size(), 2u);
  EXPECT_FLOAT_EQ(stats.damages[0].amount, 10.0f);
  EXPECT_EQ(stats.damages[0].faction, Faction::Dead);
  EXPECT_EQ(stats.damages[0].falloff, (std::vector<int>{10, 5, 1}));
  EXPECT_EQ(stats.damages[1].faction, Faction::Undead);
  EXPECT_TRUE(stats.damages[1].falloff.empty());
  EXPECT_EQ(stats.tags, (std::vector<std::string>{"sidearm", "starter"}));
  EXPECT_FLOAT_EQ(stats.kick.Evaluate(0.05f), 0.5f);  // pairs give straight segments
  EXPECT_FLOAT_EQ(stats.kick.Evaluate(0.2f), 0.5f);

  Result<GameObject*> pickup = store.Template("templates/pickup.json");
  ASSERT_TRUE(pickup.ok()) << pickup.error();
  // This compares addresses, not content: the reference inside the weapon and the direct request
  // must resolve to one cached template.
  EXPECT_EQ(pistol.pickup.Get(), pickup.value());
  EXPECT_EQ(pickup.value()->transform().localScale(), glm::vec3(0.5f));
}

TEST_F(DataAssetTest, AssetsAreTypeCheckedAgainstTheRegisteredHierarchy) {
  AssetStore store(FixturesRoot());
  Result<WeaponPreset*> asBase = store.Load<WeaponPreset>("weapons/shotgun.json");
  ASSERT_TRUE(asBase.ok()) << asBase.error();
  Result<SpecialWeaponPreset*> asDerived = store.Load<SpecialWeaponPreset>("weapons/shotgun.json");
  ASSERT_TRUE(asDerived.ok()) << asDerived.error();
  // The type named in the file decides what is built, so asking for the base type first must still
  // give an object that the derived request can share.
  EXPECT_EQ(asBase.value(), asDerived.value());
  EXPECT_FLOAT_EQ(asDerived.value()->charge, 3.0f);
  EXPECT_TRUE(asDerived.value()->stats.automatic);

  Result<SpecialWeaponPreset*> wrong = store.Load<SpecialWeaponPreset>("weapons/pistol.json");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error(),
            "weapons/pistol.json: /asset: is a WeaponPreset, not a SpecialWeaponPreset");
  Result<GameSettings*> notAsset = store.Load<GameSettings>("templates/pickup.json");
  ASSERT_FALSE(notAsset.ok());
  EXPECT_EQ(notAsset.error(),
            "templates/pickup.json: /template: is a template, not a GameSettings");
  Result<GameObject*> notTemplate = store.Template("weapons/pistol.json");
  ASSERT_FALSE(notTemplate.ok());
  EXPECT_EQ(notTemplate.error(),
            "weapons/pistol.json: /asset: is a data asset (WeaponPreset), not a template");
}

TEST_F(DataAssetTest, ListsOfAssetReferencesShareTheCachedAssets) {
  AssetStore store(FixturesRoot());
  Result<GameSettings*> settings = store.Load<GameSettings>("settings/game.json");
  ASSERT_TRUE(settings.ok()) << settings.error();
  ASSERT_EQ(settings.value()->weapons.size(), 3u);
  EXPECT_FLOAT_EQ(settings.value()->volume, 0.5f);
  // Loading the weapon again by path must return the object the list already points to; a second
  // build would have another address.
  EXPECT_EQ(settings.value()->weapons[0].Get(),
            store.Load<WeaponPreset>("weapons/pistol.json").value());
  EXPECT_EQ(settings.value()->weapons[1].Get(),
            store.Load<WeaponPreset>("weapons/shotgun.json").value());
  // An empty entry keeps its slot: the list still has size 3, and index 2 holds a reference that
  // tests false.
  EXPECT_FALSE(settings.value()->weapons[2]);
}

TEST_F(DataAssetTest, AFailedTypeCheckOfANewFileLeavesNothingCached) {
  AssetStore store(FixturesRoot());
  ASSERT_FALSE(store.Load<GameSettings>("weapons/pistol.json").ok());
  // The store was empty before the failed call, so both counts must be back at zero.
  EXPECT_EQ(store.loadedCount(), 0u);
  EXPECT_EQ(store.storage().objectCount(), 0u);
}

}  // namespace
}  // namespace engine::datatest

namespace engine::datatest {
namespace {

TEST(EngineTypes, AnAssetStoreMakesEveryEngineTypeKnownByName) {
  // The store has to exist before the lookups, which go through the static registry and not
  // through the store.
  AssetStore store(std::filesystem::temp_directory_path());
  for (const char* name : {"Light", "DecalProjector", "Rigidbody", "BoxCollider", "Animator",
                           "Canvas", "Image", "Text", "Button", "ParticleSystem", "AudioSource",
                           "Camera", "CameraShake", "BezierSpline", "ProjectSettings", "Material"})
    EXPECT_NE(TypeRegistry::Find(name), nullptr) << name;
}

}  // namespace
}  // namespace engine::datatest
