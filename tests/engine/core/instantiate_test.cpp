/*
 * Builds small object trees, mostly in a Storage scene that serves as a template, and instantiates
 * them into the scene of a running application. Recorder supplies the data to check: its label
 * shows that plain fields are copied, its two references show which targets are remapped, and its
 * journal shows which lifecycle calls come after the copy. The template scene and the application
 * are separate, so a copy crosses from one scene to the other.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace engine::testing {
namespace {

TEST(Instantiate, CopiesTreeFieldsAndRemapsInternalReferences) {
  Scene storage(SceneMode::Storage);
  auto& root = storage.CreateObject("Zombie");
  root.SetTag("Enemy");
  root.SetLayer(9);
  auto& head = storage.CreateObject("Head", &root.transform());
  head.transform().SetLocalPosition({0, 1.7f, 0});
  auto& outside = storage.CreateObject("Outside");
  auto& rootRecorder = root.AddComponent<Recorder>();
  auto& headRecorder = head.AddComponent<Recorder>();
  rootRecorder.label = "body";
  rootRecorder.peer = &headRecorder;
  // This target is not under root, so the copy has no counterpart for it and must go on pointing
  // at this same object, while the two peer fields point inside the tree and must be remapped.
  rootRecorder.peerObject = &outside;
  headRecorder.peer = &rootRecorder;
  headRecorder.journal = nullptr;

  auto app = MakeApp();
  GameObject& copy = app->scene().Instantiate(root);
  // A second copy of the same template shows that references are remapped per call: its peer must
  // not lead into the first copy.
  GameObject& second = app->scene().Instantiate(root);
  EXPECT_EQ(copy.name(), "Zombie(Clone)");
  EXPECT_EQ(copy.tag(), "Enemy");
  EXPECT_EQ(copy.layer(), 9);
  Transform* copiedHead = copy.transform().Find("Head");
  ASSERT_NE(copiedHead, nullptr);
  EXPECT_EQ(copiedHead->gameObject().name(), "Head");
  EXPECT_FLOAT_EQ(copiedHead->localPosition().y, 1.7f);

  auto* copiedBody = copy.GetComponent<Recorder>();
  auto* copiedHeadRecorder = copiedHead->gameObject().GetComponent<Recorder>();
  EXPECT_EQ(copiedBody->label, "body");
  EXPECT_EQ(copiedBody->peer.Get(), copiedHeadRecorder);
  EXPECT_EQ(copiedHeadRecorder->peer.Get(), copiedBody);
  EXPECT_EQ(copiedBody->peerObject.Get(), &outside);  // outside the copied tree: kept
  EXPECT_NE(second.GetComponent<Recorder>()->peer.Get(), copiedHeadRecorder);
  EXPECT_EQ(rootRecorder.peer.Get(), &headRecorder);  // the template is untouched
}

TEST(Instantiate, ActiveComponentsAreAwakeAndEnabledOnReturnAndStartNextFrame) {
  Scene storage(SceneMode::Storage);
  auto& root = storage.CreateObject("Level");
  root.AddComponent<Recorder>().label = "root";
  auto& sleeping = storage.CreateObject("Sleeping", &root.transform());
  sleeping.SetActive(false);
  sleeping.AddComponent<Recorder>().label = "sleeping";

  // The journal field is not authored, so it is not copied; attach it through a live peer.
  std::vector<std::string> journal;
  auto app = MakeApp();
  GameObject& copy = app->scene().Instantiate(root);
  auto* recorder = copy.GetComponent<Recorder>();
  EXPECT_TRUE(recorder->isActiveAndEnabled());
  auto* sleepingRecorder = copy.transform().Find("Sleeping")->gameObject().GetComponent<Recorder>();
  EXPECT_FALSE(sleepingRecorder->isActiveAndEnabled());
  recorder->journal = &journal;
  app->RunFrame();
  // The journal was attached after Instantiate returned, when Awake and OnEnable had already run,
  // so the first entry it can receive is Start.
  EXPECT_EQ(journal.front(), "root.Start");
}

TEST(Instantiate, ComponentOverloadReturnsTheCopysComponentAndPoseOverloadPlacesIt) {
  auto app = MakeApp();
  auto& original = app->scene().CreateObject("Original");
  auto& recorder = original.AddComponent<Recorder>();
  recorder.label = "x";
  auto& parent = app->scene().CreateObject("Parent");
  parent.transform().SetPosition({5, 0, 0});

  Recorder& copy = app->scene().Instantiate(recorder, &parent.transform());
  EXPECT_NE(&copy, &recorder);
  EXPECT_EQ(copy.label, "x");
  EXPECT_EQ(copy.transform().parent(), &parent.transform());

  // The pose is in world space even though a parent is given. The parent stands at x = 5, so a
  // position taken as local would put the copy at x = 6 instead of 1. Yaw 90 turns +Z toward +X,
  // hence forward.x = 1.
  GameObject& placed = app->scene().Instantiate(original, {1, 2, 3}, FromEulerDegrees({0, 90, 0}),
                                                &parent.transform());
  EXPECT_NEAR(placed.transform().position().x, 1, 1e-5f);
  EXPECT_NEAR(placed.transform().position().z, 3, 1e-5f);
  EXPECT_NEAR(placed.transform().forward().x, 1, 1e-5f);
}

}  // namespace
}  // namespace engine::testing
