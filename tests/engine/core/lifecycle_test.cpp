/*
 * Checks the order in which component callbacks run as objects are created, activated, disabled,
 * updated and destroyed. Recorder components append "label.Callback" entries to a shared journal;
 * the tests run whole frames through the Application and compare the journal, often narrowed by
 * Only to a few callbacks. Several tests run a first frame and clear the journal, so that waking
 * and starting do not mix with the calls under test. Small component types act from inside Update
 * or OnDestroy or override just some phases, and two scene systems show when a system made during
 * a phase joins in.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace engine::testing {
namespace {

// Keeps journal order, whatever the order of `calls`. The dot in front of the name stops "Update"
// from also matching "a.LateUpdate". A call listed twice would keep its entries twice.
std::vector<std::string> Only(const std::vector<std::string>& journal,
                              std::initializer_list<std::string> calls) {
  std::vector<std::string> kept;
  for (const auto& entry : journal)
    for (const auto& call : calls)
      if (entry.ends_with("." + call)) kept.push_back(entry);
  return kept;
}

// Adds one Recorder to its own object from inside Update, so that a component is born while the
// update phase is running.
struct Spawner : Component {
  ENGINE_TYPE(Spawner) {}
  std::vector<std::string>* journal = nullptr;
  bool spawned = false;

 protected:
  void Update() override {
    if (spawned) return;
    spawned = true;
    auto& recorder = gameObject().AddComponent<Recorder>();
    recorder.journal = journal;
    recorder.label = "late";
  }
};

// On its way out, hands its object's first child to `heir` and, if asked, leaves a new child
// behind under its own object.
struct Bequeather : Component {
  ENGINE_TYPE(Bequeather) {}
  // Null: the children stay where they are and go with the object.
  Transform* heir = nullptr;
  Ref<GameObject>* leftChild = nullptr;  // set: leaves a new child and keeps it here

 protected:
  // Runs while the object's tree is being torn down, so both steps change the hierarchy in the
  // middle of that work.
  void OnDestroy() override {
    if (heir && transform().childCount() > 0) transform().GetChild(0)->SetParent(heir);
    if (leftChild) *leftChild = Ref<GameObject>(scene().CreateObject("Left", &transform()));
  }
};

struct LifecycleTest : ::testing::Test {
  std::vector<std::string> journal;  // outlives the app, whose teardown still reports
  std::unique_ptr<Application> app = MakeApp(0.02f);
  Recorder& Add(GameObject& object, std::string label) {
    // Assigning the journal after AddComponent would miss Awake, so attach to an inactive object.
    bool wasActive = object.activeSelf();
    object.SetActive(false);
    auto& recorder = object.AddComponent<Recorder>();
    recorder.label = std::move(label);
    recorder.journal = &journal;
    // For an object that was active, Awake and OnEnable run inside this call and reach the
    // journal. One that was inactive stays so, and one under an inactive parent records nothing
    // until that parent is activated.
    object.SetActive(wasActive);
    return recorder;
  }
};

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartThenUpdatesInOrder) {
  auto& object = app->scene().CreateObject("A");
  Add(object, "a");
  // Awake and OnEnable come at once, before any frame; Start waits for the first frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  app->RunFrame();  // one 0.02 s frame holds exactly one fixed step
  // The first frame has no FixedUpdate for the new component. It appears from the second frame on,
  // ahead of Update.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                               "a.LateUpdate"}));
  journal.clear();
  app->RunFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
  auto& parent = app->scene().CreateObject("Parent");
  auto& child = app->scene().CreateObject("Child", &parent.transform());
  parent.SetActive(false);
  Add(child, "c");
  app->RunFrames(2);
  // The child's own active flag is on, but the inactive parent holds back even Awake.
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  // Toggled before the component has had a frame: OnDisable and OnEnable repeat, while Awake and
  // Start must each come just once.
  parent.SetActive(false);
  parent.SetActive(true);
  app->RunFrame();
  EXPECT_EQ(Only(journal, {"Awake", "Start"}), (std::vector<std::string>{"c.Awake", "c.Start"}));
  EXPECT_EQ(Only(journal, {"OnEnable", "OnDisable"}),
            (std::vector<std::string>{"c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNeitherStartedNorUpdated) {
  auto& object = app->scene().CreateObject("A");
  object.SetActive(false);
  auto& recorder = object.AddComponent<Recorder>();
  recorder.label = "a";
  recorder.journal = &journal;
  // Disabled before the object is activated, so activation wakes the component without enabling
  // it.
  recorder.SetEnabled(false);
  object.SetActive(true);
  app->RunFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake"}));
  recorder.SetEnabled(true);
  app->RunFrame();
  EXPECT_EQ(Only(journal, {"OnEnable", "Start"}),
            (std::vector<std::string>{"a.OnEnable", "a.Start"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndEmptiesReferences) {
  auto& parent = app->scene().CreateObject("Parent");
  auto& child = app->scene().CreateObject("Child", &parent.transform());
  Add(parent, "p");
  Add(child, "c");
  app->RunFrame();
  // `parent` and `child` dangle once the next frame has freed the tree, so after it the test reads
  // only these Refs, which empty themselves.
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> childRecorder(child.GetComponent<Recorder>());
  journal.clear();

  app->scene().Destroy(parent);
  EXPECT_TRUE(parentRef);  // still usable for the rest of the frame
  // Asking for the parent's destruction marks its descendants at once, not at the end of the
  // frame.
  EXPECT_TRUE(child.destroyRequested());
  app->RunFrame();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRecorder);
  EXPECT_EQ(app->scene().objectCount(), 0u);
  // The whole tree is disabled, parent first, before the first OnDestroy runs.
  EXPECT_EQ(Only(journal, {"OnDisable", "OnDestroy"}),
            (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  // A destroyed object is no longer updated in the frame it is freed in... nor after.
  journal.clear();
  app->RunFrame();
  EXPECT_TRUE(journal.empty());
}

// Whatever was in a destroyed tree, or joined it while it was going, is freed, and no object
// that survives keeps it as a child.
TEST_F(LifecycleTest, ObjectsMovedOutOrAddedDuringOnDestroyGoWithTheTree) {
  Scene& scene = app->scene();
  auto& holder = scene.CreateObject("Holder");
  auto& doomed = scene.CreateObject("Doomed");
  auto& moved = scene.CreateObject("Moved", &doomed.transform());
  scene.CreateObject("Grandchild", &moved.transform());
  Add(moved, "m");
  auto& bequeather = doomed.AddComponent<Bequeather>();
  // OnDestroy will move Moved, with Grandchild below it, under Holder, which is not being
  // destroyed.
  bequeather.heir = &holder.transform();
  Ref<GameObject> left;
  bequeather.leftChild = &left;
  app->RunFrame();
  Ref<GameObject> movedRef(moved);
  journal.clear();

  scene.Destroy(doomed);
  app->RunFrame();
  EXPECT_FALSE(movedRef);
  EXPECT_FALSE(left);
  EXPECT_EQ(holder.transform().childCount(), 0);
  // Holder alone is left. The moved subtree and the new Left child are gone, although one had a
  // surviving parent and the other did not exist when Destroy was called.
  EXPECT_EQ(scene.objectCount(), 1u);
  EXPECT_EQ(Only(journal, {"OnDestroy"}), (std::vector<std::string>{"m.OnDestroy"}));
  // A further frame must run without meeting a freed object in some list.
  app->RunFrame();
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  auto& object = app->scene().CreateObject("A");
  Ref<GameObject> ref(object);
  app->scene().Destroy(object, 0.1f);
  app->RunFrames(4);  // 0.08 s
  EXPECT_TRUE(ref);
  // The fifth frame brings game time to 5 * 0.02 = 0.1 s, and the object is freed within that same
  // frame.
  app->RunFrames(1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
  auto& object = app->scene().CreateObject("A");
  auto& recorder = Add(object, "a");
  app->RunFrame();
  app->scene().Destroy(recorder);
  app->RunFrame();
  // `recorder` dangles by now, so the check asks the object instead.
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(Only(journal, {"OnDestroy"}), (std::vector<std::string>{"a.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  auto& object = app->scene().CreateObject("A");
  auto& spawner = object.AddComponent<Spawner>();
  spawner.journal = &journal;
  // This frame adds the recorder in the middle of its update phase; the next one starts and
  // updates it. A single Update after two frames shows that it was not updated in the frame it was
  // added.
  app->RunFrame();
  app->RunFrame();
  // Awake/OnEnable are missed (journal attached after AddComponent returns); no update before
  // Start.
  EXPECT_EQ(Only(journal, {"Start", "Update"}),
            (std::vector<std::string>{"late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachEveryActiveComponent) {
  auto& object = app->scene().CreateObject("A");
  Add(object, "a");
  auto& other = app->scene().CreateObject("B");
  Add(other, "b");
  // An inactive object's components hear none of the three notifications, so "b" must be missing
  // below.
  other.SetActive(false);
  app->RunFrame();
  journal.clear();
  app->Pause();
  app->Pause();  // a second pause notification changes nothing
  app->Resume();
  app->Quit();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit"}));
}

// Components that each have only some of the frame phases, with the override as private,
// protected or inherited from a base.
struct Stepper : Component {
  ENGINE_TYPE(Stepper) {}
  std::vector<std::string>* journal = nullptr;
  std::string label;

 private:
  void FixedUpdate() override { journal->push_back(label + ".FixedUpdate"); }
};

struct Follower : Component {
  ENGINE_TYPE(Follower) {}
  std::vector<std::string>* journal = nullptr;
  std::string label;

 protected:
  void LateUpdate() override { journal->push_back(label + ".LateUpdate"); }
};

// Has one phase of its own and one inherited, so its mask must hold both bits.
struct FollowerWithUpdate : Follower {
  ENGINE_TYPE(FollowerWithUpdate) {}

 private:
  void Update() override { journal->push_back(label + ".Update"); }
};

struct Quiet : Component {
  ENGINE_TYPE(Quiet) {}
};

TEST(FramePhases, AComponentTypeKnowsWhichPhasesItOverrides) {
  const struct {
    const TypeInfo& type;
    int phases;
  } cases[] = {
      {TypeRegistry::Get<Stepper>(), kFixedUpdatePhase},
      {TypeRegistry::Get<Follower>(), kLateUpdatePhase},
      {TypeRegistry::Get<FollowerWithUpdate>(), kLateUpdatePhase | kUpdatePhase},
      {TypeRegistry::Get<Quiet>(), 0},
      {TypeRegistry::Get<Recorder>(), kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase},
  };
  // The braces compile only while framePhases converts to int without narrowing.
  for (const auto& c : cases)
    EXPECT_EQ(int{c.type.framePhases}, c.phases) << c.type.name;
}

TEST_F(LifecycleTest, EachPhaseRunsItsComponentsInTheOrderTheyCameAlive) {
  auto& object = app->scene().CreateObject("A");
  auto& stepper = object.AddComponent<Stepper>();
  stepper.journal = &journal;
  stepper.label = "s";
  object.AddComponent<Quiet>();
  auto& both = object.AddComponent<FollowerWithUpdate>();
  both.journal = &journal;
  both.label = "b";
  auto& follower = object.AddComponent<Follower>();
  follower.journal = &journal;
  follower.label = "f";
  Add(object, "r");
  app->RunFrame();
  // The first frame is used up by Start and lacks FixedUpdate, so the order is read from the
  // second.
  journal.clear();
  app->RunFrame();
  // The phases are the outer order and the components the inner one: every FixedUpdate comes
  // before the first Update, and within a phase the order of adding holds.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"s.FixedUpdate", "r.FixedUpdate", "b.Update", "r.Update",
                                      "b.LateUpdate", "f.LateUpdate", "r.LateUpdate"}));
  // Enabled again, a component goes to the end of each list it is in.
  both.SetEnabled(false);
  both.SetEnabled(true);
  journal.clear();
  app->RunFrame();
  // "b" came before "r" in Update and before "f" in LateUpdate; now it is last in both.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"s.FixedUpdate", "r.FixedUpdate", "r.Update", "b.Update",
                                      "f.LateUpdate", "r.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
  auto& object = app->scene().CreateObject("A");
  auto& recorder = object.AddComponent<Recorder>();
  object.SetActive(false);
  EXPECT_EQ(app->scene().FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(app->scene().FindObjectOfType<Recorder>(true), &recorder);
  // Lookup by name follows the same rule as lookup by type.
  EXPECT_EQ(app->scene().Find("A"), nullptr);
  EXPECT_EQ(app->scene().Find("A", true), &object);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

struct LateSystem : SceneSystem {
  // GetSystem is called without arguments and hands the scene to the constructor, so a system
  // needs this parameter even if it ignores it.
  explicit LateSystem(Scene&) {}
  int frames = 0;
  void OnFrameUpdate() override { ++frames; }
};

// Asks for LateSystem in each update. The first request creates it while the phase is still
// running, and later ones find the same system, or its count would not reach 1.
struct EagerSystem : SceneSystem {
  explicit EagerSystem(Scene& scene) : scene(scene) {}
  Scene& scene;
  void OnFrameUpdate() override { scene.GetSystem<LateSystem>(); }
};

TEST(SceneSystems, ASystemCreatedDuringAPhaseJoinsFromTheNextOne) {
  auto app = MakeApp();
  app->scene().GetSystem<EagerSystem>();
  app->RunFrame();
  // FindSystem gives null when there is no such system, where GetSystem would create it and hide
  // the failure. The assertion stops the test before the pointer is used.
  ASSERT_NE(app->scene().FindSystem<LateSystem>(), nullptr);
  EXPECT_EQ(app->scene().FindSystem<LateSystem>()->frames, 0);
  app->RunFrame();
  EXPECT_EQ(app->scene().FindSystem<LateSystem>()->frames, 1);
}

}  // namespace
}  // namespace engine::testing
