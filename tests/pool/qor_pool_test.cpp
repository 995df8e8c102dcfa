/*
 * Exercises a pool reached through static calls that find the current instance, and that fall back
 * to plain creation and destruction when there is none. An instance fills itself from its prefab
 * list when it is instantiated, then hands out idle copies and makes new ones once they run out.
 * Returned objects go back to the pool that tracks them, while unknown ones are destroyed. Tests
 * that expect a destruction run a frame before checking for it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "pool/QorPool.h"
#include "pool_test_support.h"

namespace SimplePool::testing {
namespace {

struct QorPoolTest : ::testing::Test, PoolFixture {
  void SetUp() override {
    engine::SetLogSink(
        [this](engine::LogLevel, std::string_view message) { errors.emplace_back(message); });
  }
  void TearDown() override { engine::ResetLogSink(); }

  // A pool as a level would have it: copied from a template that lists the prefabs.
  QorPool& MakePool(const char* name, std::vector<QorPool::PrefabData> prefabDatas) {
    engine::GameObject& poolTemplate = templates.CreateObject(name);
    // The list has to be on the template before Instantiate, because the copy fills its pools as
    // it is created.
    poolTemplate.AddComponent<QorPool>().prefabDatas = std::move(prefabDatas);
    return *scene.Instantiate(poolTemplate).GetComponent<QorPool>();
  }

  std::vector<std::string> errors;
  engine::GameObject& shell = MakeTemplate("Shell", 9);
};

TEST_F(QorPoolTest, WithoutPoolObjectsAreCreatedAndReturnedOnesDestroyed) {
  // Everything below depends on no pool being registered, so that both static calls take their
  // fallback path.
  ASSERT_EQ(QorPool::Instance(), nullptr);
  engine::GameObject& made = QorPool::GetObject(scene, shell);
  EXPECT_EQ(made.GetComponent<Shell>()->calibre, 9);
  EXPECT_TRUE(made.activeSelf());

  // The reference turns false once its object is destroyed, so the result can be checked without
  // touching a dead object.
  engine::Ref<engine::GameObject> watch(made);
  QorPool::ReturnObject(made);
  app.RunFrame();
  EXPECT_FALSE(watch);
}

TEST_F(QorPoolTest, FillsItsPoolsAtCreationWithInactiveChildren) {
  QorPool& pool = MakePool("Pool", {{shell, 2}});
  EXPECT_EQ(QorPool::Instance(), &pool);
  EXPECT_TRUE(QorPool::IsInstantiated());
  // The live pool empties its list once the copies are made.
  EXPECT_TRUE(pool.prefabDatas.empty());
  ASSERT_EQ(pool.transform().childCount(), 2);
  for (engine::Transform* child : pool.transform().children())
    EXPECT_FALSE(child->gameObject().activeSelf());
}

TEST_F(QorPoolTest, IdleCopiesComeOutUnchangedThenNewOnesAreMade) {
  QorPool& pool = MakePool("Pool", {{shell, 1}});
  engine::Transform* idle = pool.transform().GetChild(0);

  engine::GameObject& first = QorPool::GetObject(scene, shell);
  EXPECT_EQ(&first.transform(), idle);
  EXPECT_FALSE(first.activeSelf());  // the caller places and activates it
  EXPECT_EQ(first.transform().parent(), &pool.transform());

  engine::GameObject& second = QorPool::GetObject(scene, shell);
  EXPECT_NE(&second, &first);
  // A copy made on demand starts active at the scene root, unlike a prefilled one, which comes out
  // inactive and still under the pool.
  EXPECT_EQ(second.transform().parent(), nullptr);
  EXPECT_TRUE(second.activeSelf());

  // The new copy is tracked: it goes back into the pool, not to the bin.
  second.transform().SetPosition({4, 5, 6});
  QorPool::ReturnObject(second);
  EXPECT_FALSE(second.activeSelf());
  EXPECT_EQ(second.transform().parent(), &pool.transform());
  // The first copy is also inactive under the pool at this point, yet it is not handed out again.
  // Whether a copy is idle therefore can't be read from its active flag or its parent.
  EXPECT_EQ(&QorPool::GetObject(scene, shell), &second);
}

TEST_F(QorPoolTest, TemplateNotListedGetsAPoolOnFirstUse) {
  MakePool("Pool", {});
  engine::GameObject& other = MakeTemplate("Other");
  engine::GameObject& made = QorPool::GetObject(scene, other);
  QorPool::ReturnObject(made);
  // Getting the same object back shows that a pool for this template was started although the list
  // was empty.
  EXPECT_EQ(&QorPool::GetObject(scene, other), &made);
}

TEST_F(QorPoolTest, AuthoredPrefabListIsRead) {
  engine::GameObject& poolTemplate = templates.CreateObject("Authored");
  loader.Load(poolTemplate.AddComponent<QorPool>(), nlohmann::json::parse(R"({
    "prefabDatas": [{"prefab": {"asset": "Shell"}, "initPoolSize": 3}]})"));
  engine::GameObject& pool = scene.Instantiate(poolTemplate);
  ASSERT_EQ(pool.transform().childCount(), 3);
  // Index 2 is the last of the three copies, and 9 is the calibre of the fixture's Shell template,
  // which the JSON names as its asset.
  EXPECT_EQ(pool.transform().GetChild(2)->gameObject().GetComponent<Shell>()->calibre, 9);
}

TEST_F(QorPoolTest, UnknownObjectReturnedToAPoolIsDestroyed) {
  MakePool("Pool", {{shell, 1}});
  // Created directly in the scene, so the pool has no record of which template it belongs to.
  engine::GameObject& stranger = scene.CreateObject("Stranger");
  engine::Ref<engine::GameObject> watch(stranger);
  QorPool::ReturnObject(stranger);
  app.RunFrame();
  EXPECT_FALSE(watch);
}

TEST_F(QorPoolTest, TemplateListedTwiceIsReportedAndFilledOnce) {
  QorPool& pool = MakePool("Pool", {{shell, 2}, {shell, 3}});
  // The first entry's size of 2 stands; the second entry adds nothing, so the count is neither 3
  // nor 5.
  EXPECT_EQ(pool.transform().childCount(), 2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'Shell' is listed twice"), std::string::npos) << errors[0];
}

TEST_F(QorPoolTest, SecondPoolLogsAndTheFirstStaysTheInstance) {
  QorPool& first = MakePool("Pool", {});
  QorPool& second = MakePool("Second", {{shell, 1}});
  EXPECT_EQ(QorPool::Instance(), &first);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "[QorPool] 'Second(Clone)' trying to instantiate a second instance of "
                        "singleton class previously created in 'Pool(Clone)'"}));
  // The second is not destroyed and still fills its own pool.
  EXPECT_EQ(second.transform().childCount(), 1);

  scene.Destroy(first.gameObject());
  app.RunFrame();
  // The second pool is still alive but does not take over: once the registered instance is gone,
  // there is none.
  EXPECT_EQ(QorPool::Instance(), nullptr);
  EXPECT_FALSE(QorPool::IsInstantiated());
}

}  // namespace
}  // namespace SimplePool::testing
