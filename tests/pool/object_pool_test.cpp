/*
 * Exercises a pool that files returned objects under a name and copies that name's template when
 * it has nothing to give back. Each test starts with two templates of different calibre and a pool
 * that is filled from JSON on a template object, then instantiated into the live scene. Log
 * messages are collected in a list, so a test can tell silent success from a reported failure.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "pool/ObjectPool.h"
#include "pool_test_support.h"

namespace SimplePool::testing {
namespace {

struct ObjectPoolTest : ::testing::Test, PoolFixture {
  void SetUp() override {
    engine::SetLogSink(
        [this](engine::LogLevel, std::string_view message) { errors.emplace_back(message); });
    MakeTemplate("Shell", 7);
    MakeTemplate("Slug", 30);
    engine::GameObject& poolTemplate = templates.CreateObject("Pools");
    loader.Load(poolTemplate.AddComponent<ObjectPool>(), nlohmann::json::parse(R"({
      "_prefabDatas": [
        {"name": "shell", "prefab": {"asset": "Shell"}},
        {"name": "slug", "prefab": {"asset": "Slug"}}
      ]})"));
    pool = &scene.Instantiate(*poolTemplate.GetComponent<ObjectPool>());
  }
  // The sink captures this fixture, so it must go before the fixture does; a later message would
  // otherwise write to a destroyed vector.
  void TearDown() override { engine::ResetLogSink(); }

  std::vector<std::string> errors;
  ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, EmptyPoolMakesACopyOfItsTemplate) {
  engine::GameObject* shell = pool->GetObject("shell");
  engine::GameObject* slug = pool->GetObject("slug");
  ASSERT_TRUE(shell && slug);
  // Neither 7 nor 30 is the default calibre of 12, so a match shows that the right template was
  // copied with its values.
  EXPECT_EQ(shell->GetComponent<Shell>()->calibre, 7);
  EXPECT_EQ(slug->GetComponent<Shell>()->calibre, 30);
  EXPECT_EQ(&shell->scene(), &scene);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ObjectPoolTest, ReturnedObjectIsReusedAsItWasLeft) {
  engine::GameObject* shell = pool->GetObject("shell");
  engine::GameObject& holder = scene.CreateObject("Holder");
  shell->transform().SetParent(&holder.transform());
  pool->ReturnObject("shell", *shell);
  // Neither deactivated nor moved.
  EXPECT_TRUE(shell->activeSelf());
  EXPECT_EQ(shell->transform().parent(), &holder.transform());

  EXPECT_EQ(pool->GetObject("shell"), shell);
  // The line above took the only returned object, so this call has to make another copy.
  EXPECT_NE(pool->GetObject("shell"), shell);
}

TEST_F(ObjectPoolTest, PoolsAreSeparatedByName) {
  engine::GameObject* shell = pool->GetObject("shell");
  pool->ReturnObject("shell", *shell);
  EXPECT_NE(pool->GetObject("slug"), shell);
  EXPECT_EQ(pool->GetObject("shell"), shell);
}

TEST_F(ObjectPoolTest, UnconfiguredNameIsReportedAndGivesNothing) {
  EXPECT_EQ(pool->GetObject("grenade"), nullptr);
  engine::GameObject& stray = scene.CreateObject("Stray");
  pool->ReturnObject("grenade", stray);
  // One entry comes from the GetObject call and one from the ReturnObject call.
  EXPECT_EQ(errors,
            (std::vector<std::string>{"ObjectPool 'Pools(Clone)': no pool named \"grenade\"",
                                      "ObjectPool 'Pools(Clone)': no pool named \"grenade\""}));
  EXPECT_NE(pool->GetObject("shell"), &stray);
}

}  // namespace
}  // namespace SimplePool::testing
