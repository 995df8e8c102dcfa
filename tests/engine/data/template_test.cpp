/*
 * Loads template files from the fixtures folder through AssetStore and checks the object trees
 * that come out. The store keeps one prototype for a path; scenes receive copies made by
 * Instantiate, and a template can itself contain copies of another. Many checks compare addresses,
 * because what matters is where a reference ends: inside the same copy, on a shared asset, or on
 * another template's prototype. Expected names and numbers come from the fixture files, so the two
 * must be changed together.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "data_test_support.h"
#include "engine/core/application.h"
#include "engine/data/asset_store.h"
#include "test_types.h"

namespace engine::datatest {
namespace {

using TemplateTest = DataTest;

// Paths start below the given object, so "Body/Head" is a grandchild.
GameObject& Child(GameObject& object, std::string_view path) {
  Transform* found = object.transform().Find(path);
  EXPECT_NE(found, nullptr) << path;
  return found->gameObject();
}

TEST_F(TemplateTest, ObjectMembersComponentsAndFieldsAreRead) {
  AssetStore store(FixturesRoot());
  Result<GameObject*> loaded = store.Template("templates/walker.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  GameObject& walker = *loaded.value();
  EXPECT_EQ(walker.name(), "Walker");
  EXPECT_EQ(walker.tag(), "Enemy");
  EXPECT_EQ(walker.layer(), 8);
  EXPECT_EQ(walker.transform().localPosition(), glm::vec3(1, 0, 2));
  EXPECT_NEAR(walker.transform().localEulerAngles().y, 180.0f, 1e-3f);
  EXPECT_EQ(walker.transform().localScale(), glm::vec3(1, 2, 1));

  GameObject& body = Child(walker, "Body");
  GameObject& head = Child(walker, "Body/Head");
  EXPECT_EQ(body.transform().localPosition(), glm::vec3(0, 1, 0));
  EXPECT_FALSE(head.activeSelf());
  EXPECT_EQ(head.layer(), 3);
  EXPECT_EQ(head.tag(), "Untagged");

  ASSERT_EQ(walker.components().size(), 3u);
  auto* health = walker.GetComponent<ArmoredHealth>();
  auto* mover = walker.GetComponent<Mover>();
  auto* curve = walker.GetComponent<CurveUser>();
  // Stops here if a component is missing, since the lines below dereference these pointers.
  ASSERT_TRUE(health && mover && curve);
  EXPECT_EQ(health->hp, 80);
  EXPECT_EQ(health->armor, 5);
  EXPECT_FALSE(curve->enabled());
  EXPECT_TRUE(mover->enabled());
  EXPECT_FLOAT_EQ(curve->curve.Evaluate(1.0f), 2.0f);

  EXPECT_FLOAT_EQ(mover->speed, 2.5f);
  EXPECT_EQ(mover->faction, Faction::Undead);
  EXPECT_EQ(mover->color, Color(1, 0, 0, 1));
  EXPECT_NEAR(glm::angle(mover->tilt), glm::radians(90.0f), 1e-4f);
  // The links are compared by address: a path in the file has to end at the very objects of this
  // tree.
  EXPECT_EQ(mover->target.Get(), &head.transform());
  EXPECT_EQ(mover->buddy.Get(), &walker);
  EXPECT_EQ(mover->health.Get(), health);  // a Health reference takes the derived component
  EXPECT_EQ(mover->armor.Get(), health);
  ASSERT_EQ(mover->waypoints.size(), 3u);
  EXPECT_EQ(mover->waypoints[0].Get(), &body.transform());
  EXPECT_EQ(mover->waypoints[1].Get(), &head.transform());
  EXPECT_FALSE(mover->waypoints[2]);
  // Loading the weapon by its path gives the object that the walker already links to, so assets
  // are shared and not duplicated.
  Result<WeaponPreset*> pistol = store.Load<WeaponPreset>("weapons/pistol.json");
  ASSERT_TRUE(pistol.ok()) << pistol.error();
  EXPECT_EQ(mover->weapon.Get(), pistol.value());
  EXPECT_FLOAT_EQ(body.GetComponent<Mover>()->speed, 0.5f);

  const auto& calls = mover->onArrive.authoredCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].target.Get(), health);
  EXPECT_EQ(calls[0].operation, "Damage");
  // std::get throws if the argument was stored as another type, so this also checks its kind.
  EXPECT_EQ(std::get<int>(calls[0].arg), 30);
  EXPECT_EQ(calls[1].target.Get(), body.GetComponent<Mover>());
  EXPECT_EQ(std::get<std::string>(calls[1].arg), "grr");
  EXPECT_FLOAT_EQ(std::get<float>(calls[2].arg), 1.5f);
}

TEST_F(TemplateTest, TemplatesAndAssetsAreLoadedOnceAndOwnedByTheStore) {
  AssetStore store(FixturesRoot());
  Result<GameObject*> first = store.Template("templates/walker.json");
  ASSERT_TRUE(first.ok()) << first.error();
  // Taken after the first load; the repeated loads below must not create further objects.
  const size_t objects = store.storage().objectCount();
  Result<GameObject*> again = store.Template("templates/walker.json");
  Result<Object*> any = store.LoadAny("templates/walker.json");
  ASSERT_TRUE(again.ok() && any.ok());
  EXPECT_EQ(again.value(), first.value());
  EXPECT_EQ(any.value(), first.value());
  EXPECT_EQ(store.storage().objectCount(), objects);
  // The walker pulled in its weapon, and the weapon its upgrade and pickup.
  EXPECT_TRUE(store.IsLoaded("weapons/pistol.json"));
  EXPECT_TRUE(store.IsLoaded("weapons/shotgun.json"));
  EXPECT_TRUE(store.IsLoaded("templates/pickup.json"));
  // The walker, the two weapons and the pickup, each counted once.
  EXPECT_EQ(store.loadedCount(), 4u);
}

TEST_F(TemplateTest, CopiesAreIndependentAndTheirReferencesPointIntoEachCopy) {
  AssetStore store(FixturesRoot());
  Result<GameObject*> loaded = store.Template("templates/walker.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  GameObject& prototype = *loaded.value();

  // Declared after the store, so the application and its copies are destroyed first, while the
  // weapon they link to still exists.
  Application app(std::make_unique<FixedTimeSource>(1.0f / 60));
  GameObject& a = app.scene().Instantiate(prototype);
  GameObject& b = app.scene().Instantiate(prototype);
  for (GameObject* copy : {&a, &b}) {
    auto* mover = copy->GetComponent<Mover>();
    EXPECT_EQ(mover->target.Get(), &Child(*copy, "Body/Head").transform());
    EXPECT_EQ(mover->buddy.Get(), copy);
    EXPECT_EQ(mover->health.Get(), copy->GetComponent<ArmoredHealth>());
    EXPECT_EQ(mover->waypoints[0].Get(), &Child(*copy, "Body").transform());
    // Event targets are redirected into the copy just as plain references are.
    EXPECT_EQ(mover->onArrive.authoredCalls()[1].target.Get(),
              Child(*copy, "Body").GetComponent<Mover>());
    // Assets are not part of the tree, so both copies keep the prototype's weapon.
    EXPECT_EQ(mover->weapon.Get(), prototype.GetComponent<Mover>()->weapon.Get());
    EXPECT_FALSE(copy->GetComponent<CurveUser>()->enabled());
  }

  // Runs the three authored calls on a: Damage takes hp from 80 to 50, Say writes "grr" on the
  // body's mover, and Boost adds 1.5 to a speed of 2.5. The other copy and the prototype must not
  // change.
  a.GetComponent<Mover>()->onArrive.Invoke();
  EXPECT_EQ(a.GetComponent<ArmoredHealth>()->hp, 50);
  EXPECT_EQ(Child(a, "Body").GetComponent<Mover>()->said, "grr");
  EXPECT_FLOAT_EQ(a.GetComponent<Mover>()->speed, 4.0f);
  EXPECT_EQ(b.GetComponent<ArmoredHealth>()->hp, 80);
  EXPECT_EQ(Child(b, "Body").GetComponent<Mover>()->said, "");
  EXPECT_EQ(prototype.GetComponent<ArmoredHealth>()->hp, 80);
  app.RunFrames(2);
}

TEST_F(TemplateTest, InstancesCopyOtherTemplatesWithOverridesAndReferencesStayOnPrototypes) {
  AssetStore store(FixturesRoot());
  Result<GameObject*> level = store.Template("templates/level.json");
  ASSERT_TRUE(level.ok()) << level.error();
  Result<GameObject*> walker = store.Template("templates/walker.json");
  ASSERT_TRUE(walker.ok()) << walker.error();

  GameObject& left = Child(*level.value(), "Left");
  GameObject& right = Child(*level.value(), "Right");
  EXPECT_EQ(left.tag(), "Enemy");
  // The instance replaces the position, which is (1, 0, 2) on the walker, and inherits what it
  // does not mention.
  EXPECT_EQ(left.transform().localPosition(), glm::vec3(-3, 0, 0));
  EXPECT_EQ(left.transform().localScale(), glm::vec3(1, 2, 1));  // kept from the walker
  EXPECT_FALSE(right.activeSelf());
  // The 999 comes from an override on Right alone; Left and the walker prototype stay at 80.
  EXPECT_EQ(right.GetComponent<ArmoredHealth>()->hp, 999);
  EXPECT_EQ(left.GetComponent<ArmoredHealth>()->hp, 80);
  // Overrides can reach a component on a child inside the copied template.
  auto* rightBody = Child(right, "Body").GetComponent<Mover>();
  EXPECT_FALSE(rightBody->enabled());
  EXPECT_FLOAT_EQ(rightBody->speed, 9.0f);
  EXPECT_EQ(rightBody->target.Get(), &left.transform());  // a path from the level's root
  // The copies' own references point into each copy, not into the walker prototype.
  EXPECT_EQ(left.GetComponent<Mover>()->target.Get(), &Child(left, "Body/Head").transform());
  EXPECT_EQ(walker.value()->GetComponent<ArmoredHealth>()->hp, 80);

  auto* levelMover = level.value()->GetComponent<Mover>();
  // References in the level can point into its instances, so those have to exist before such links
  // are resolved.
  EXPECT_EQ(levelMover->target.Get(), &Child(left, "Body/Head").transform());
  EXPECT_EQ(levelMover->health.Get(), right.GetComponent<ArmoredHealth>());
  EXPECT_EQ(levelMover->spawn.Get(), walker.value());
  EXPECT_EQ(levelMover->spawnHealth.Get(), walker.value()->GetComponent<ArmoredHealth>());

  Application app(std::make_unique<FixedTimeSource>(1.0f / 60));
  // Copying the level moves references within its tree to the new objects, including those into
  // nested instances.
  GameObject& copy = app.scene().Instantiate(*level.value());
  auto* copiedMover = copy.GetComponent<Mover>();
  EXPECT_EQ(copiedMover->target.Get(), &Child(copy, "Left/Body/Head").transform());
  EXPECT_EQ(copiedMover->health.Get(), Child(copy, "Right").GetComponent<ArmoredHealth>());
  // A reference to another template stays on the stored prototype.
  EXPECT_EQ(copiedMover->spawn.Get(), walker.value());
  EXPECT_EQ(copiedMover->spawnHealth.Get(), walker.value()->GetComponent<ArmoredHealth>());
  GameObject& spawned = app.scene().Instantiate(*copiedMover->spawn);
  EXPECT_EQ(spawned.GetComponent<Mover>()->target.Get(), &Child(spawned, "Body/Head").transform());
}

TEST_F(TemplateTest, ATemplateRootCanBeAnInstanceOfAnother) {
  AssetStore store(FixturesRoot());
  Result<GameObject*> variant = store.Template("templates/variant.json");
  ASSERT_TRUE(variant.ok()) << variant.error();
  // The root is itself a changed copy: name and scale are replaced, the links inside point into
  // the copy, and the walker's prototype remains a separate object.
  GameObject& big = *variant.value();
  EXPECT_EQ(big.name(), "BigWalker");
  EXPECT_EQ(big.transform().localScale(), glm::vec3(3.0f));
  EXPECT_FLOAT_EQ(big.GetComponent<Mover>()->speed, 7.0f);
  EXPECT_EQ(big.GetComponent<Mover>()->target.Get(), &Child(big, "Body/Head").transform());
  EXPECT_NE(&big, store.Template("templates/walker.json").value());
}

TEST_F(TemplateTest, AReferenceBackToAFileBeingLoadedFindsItsObject) {
  AssetStore store(FixturesRoot());
  Result<GameObject*> self = store.Template("templates/self_ref.json");
  ASSERT_TRUE(self.ok()) << self.error();
  // The link resolves to the object under construction, so the store must know it before its
  // references are resolved.
  EXPECT_EQ(self.value()->GetComponent<Mover>()->spawn.Get(), self.value());

  // The two weapons upgrade into each other, a ring of links that still loads.
  Result<SpecialWeaponPreset*> shotgun = store.Load<SpecialWeaponPreset>("weapons/shotgun.json");
  ASSERT_TRUE(shotgun.ok()) << shotgun.error();
  WeaponPreset* pistol = shotgun.value()->upgrade.Get();
  ASSERT_NE(pistol, nullptr);
  EXPECT_EQ(pistol->upgrade.Get(), shotgun.value());
}

TEST_F(TemplateTest, ACopyOfATemplateStillBeingLoadedIsAReferenceCycle) {
  AssetStore store(FixturesRoot());
  // Unlike a link, an instance needs the finished content of the other file. Here cycle_a needs
  // cycle_b and cycle_b needs cycle_a, so neither could be completed.
  Result<GameObject*> cycle = store.Template("templates/cycle_a.json");
  ASSERT_FALSE(cycle.ok());
  EXPECT_NE(cycle.error().find("reference cycle"), std::string::npos) << cycle.error();
  EXPECT_NE(cycle.error().find("templates/cycle_a.json -> templates/cycle_b.json -> "
                               "templates/cycle_a.json"),
            std::string::npos)
      << cycle.error();
  EXPECT_NE(cycle.error().find("/template/children/0/instance"), std::string::npos);
  // A failed load is undone as a whole: neither file is listed as loaded and no half-built object
  // remains.
  EXPECT_EQ(store.loadedCount(), 0u);
  EXPECT_EQ(store.storage().objectCount(), 0u);
}

}  // namespace
}  // namespace engine::datatest
