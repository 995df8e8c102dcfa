/*
 * Exercises a typed pool that fills itself with inactive copies when constructed and treats an
 * element's active flag as its state: inactive means free, active means taken. Taking an element
 * activates it, and deactivating its object is all it needs to become free again. The tests cover
 * the order of handing out, running dry with and without growth, and elements destroyed behind the
 * pool's back.
 */
#include <gtest/gtest.h>

#include "pool/PoolMono.h"
#include "pool_test_support.h"

namespace SimplePool::testing {
namespace {

struct PoolMonoTest : ::testing::Test, PoolFixture {
  // Members are initialised in declaration order after the PoolFixture base, so the scene and
  // templates exist first, and the container and prefab are ready when the pool's constructor uses
  // them.
  engine::GameObject& container = scene.CreateObject("Shells");
  Shell& prefab = *MakeTemplate("Shell", 20).GetComponent<Shell>();
  PoolMono<Shell> pool{scene, prefab, 3, &container.transform()};
};

TEST_F(PoolMonoTest, CreatesInactiveCopiesUnderTheContainer) {
  EXPECT_EQ(&pool.prefab(), &prefab);
  EXPECT_EQ(pool.container(), &container.transform());
  ASSERT_EQ(container.transform().childCount(), 3);
  for (engine::Transform* child : container.transform().children()) {
    EXPECT_FALSE(child->gameObject().activeSelf());
    EXPECT_EQ(child->gameObject().GetComponent<Shell>()->calibre, 20);
  }
}

TEST_F(PoolMonoTest, WithoutContainerCopiesGoToTheSceneRoot) {
  // Counted after the fixture has built its own container and pool, so the difference is just the
  // two loose copies.
  const size_t roots = scene.roots().size();
  PoolMono<Shell> loose(scene, prefab, 2);
  EXPECT_EQ(loose.container(), nullptr);
  EXPECT_EQ(scene.roots().size(), roots + 2);
}

TEST_F(PoolMonoTest, HandsOutFreeElementsInCreationOrderAndActivatesThem) {
  Shell* first = nullptr;
  Shell* second = nullptr;
  ASSERT_TRUE(pool.HasFreeElement(first));
  ASSERT_TRUE(pool.HasFreeElement(second));
  EXPECT_EQ(&first->transform(), container.transform().GetChild(0));
  EXPECT_EQ(&second->transform(), container.transform().GetChild(1));
  EXPECT_TRUE(first->gameObject().activeSelf());

  // Deactivating gives an element back; the earliest free one comes first.
  first->gameObject().SetActive(false);
  Shell* again = nullptr;
  ASSERT_TRUE(pool.HasFreeElement(again));
  // The third element is free as well, but the search starts from the earliest, so the first wins.
  EXPECT_EQ(again, first);
}

TEST_F(PoolMonoTest, ExhaustedPoolWithoutGrowthReportsTheTypeName) {
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(pool.GetFreeElement().ok());

  // Starts out non-null, so the check below proves that a failed call overwrites the pointer with
  // null.
  Shell* none = &prefab;
  EXPECT_FALSE(pool.HasFreeElement(none));
  EXPECT_EQ(none, nullptr);
  const engine::Result<Shell*> result = pool.GetFreeElement();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "There is no free elements in pool of type Shell");
  EXPECT_EQ(container.transform().childCount(), 3);
}

TEST_F(PoolMonoTest, ExhaustedPoolWithGrowthAddsAnActiveElement) {
  pool.autoExpand = true;
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(pool.GetFreeElement().ok());
  const engine::Result<Shell*> fourth = pool.GetFreeElement();
  ASSERT_TRUE(fourth.ok());
  EXPECT_TRUE(fourth.value()->gameObject().activeSelf());
  EXPECT_EQ(container.transform().childCount(), 4);

  // The grown element is pooled like the rest.
  fourth.value()->gameObject().SetActive(false);
  const engine::Result<Shell*> reused = pool.GetFreeElement();
  EXPECT_EQ(reused.value(), fourth.value());
  EXPECT_EQ(container.transform().childCount(), 4);
}

TEST_F(PoolMonoTest, ElementDestroyedElsewhereIsNeverHandedOut) {
  Shell* taken = nullptr;
  ASSERT_TRUE(pool.HasFreeElement(taken));
  taken->gameObject().SetActive(false);
  scene.Destroy(taken->gameObject());
  // The frame lets the requested destruction complete before the pool is asked again.
  app.RunFrame();
  // Three elements less the destroyed one leave two to take; growth is off unless set, so the next
  // request fails.
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(pool.GetFreeElement().ok());
  EXPECT_FALSE(pool.GetFreeElement().ok());
}

}  // namespace
}  // namespace SimplePool::testing
