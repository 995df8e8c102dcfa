/*
 * Checks which collision and trigger messages reach the components on two touching objects, in
 * what order and with what data. A test places boxes or balls, runs frames so that the world
 * steps, then compares the text lines that a ContactLog on either side recorded, such as
 * "CollisionEnter Ground". Small component types that override different handlers show that a
 * type's set of overrides decides which messages its object listens for. The later tests change
 * the scene while contacts exist, from outside and from inside the handlers, and expect matching
 * exits.
 */
#include "physics_test_support.h"

namespace physics_test {
namespace {

using engine::BoxCollider;
using engine::Rigidbody;
using Strings = std::vector<std::string>;

class ContactsTest : public PhysicsTest {
 protected:
  // Static means a collider with no Rigidbody; the other two kinds differ in the body's kinematic
  // flag.
  enum class Kind { Static, Kinematic, Dynamic };

  // Gravity is off for the bodies, so an overlap set up by the positions lasts until the test
  // changes it. The ContactLog added here is what makes Log() usable on the result.
  engine::GameObject& Make(const std::string& name, Kind kind, bool trigger, glm::vec3 position) {
    engine::GameObject& object = Box(name, position);
    object.GetComponent<BoxCollider>()->SetIsTrigger(trigger);
    if (kind != Kind::Static) {
      auto& body = object.AddComponent<Rigidbody>();
      body.SetIsKinematic(kind == Kind::Kinematic);
      body.SetUseGravity(false);
    }
    object.AddComponent<ContactLog>();
    return object;
  }
  // Dereferences the lookup unchecked, so the object must already carry a ContactLog.
  static ContactLog& Log(engine::GameObject& object) { return *object.GetComponent<ContactLog>(); }
};

// Hears only Stay, through a protected override.
class ContactStayCounter : public engine::Component {
  ENGINE_TYPE(ContactStayCounter) {}

 public:
  int stays = 0;

 protected:
  void OnCollisionStay(const engine::Collision&) override { ++stays; }
};

// Adds Enter, through a private override, to the Stay it inherits.
class ContactEnterAndStayCounter : public ContactStayCounter {
  ENGINE_TYPE(ContactEnterAndStayCounter) {}

 public:
  int enters = 0;

 private:
  void OnCollisionEnter(const engine::Collision&) override { ++enters; }
};

// Overrides no contact handler, so its mask is 0 and adding it leaves its object's mask alone.
class ContactDeafComponent : public engine::Component {
  ENGINE_TYPE(ContactDeafComponent) {}
};

// The access level of an override makes no difference: the protected Stay and the private Enter
// are both found, and the derived counter keeps the Stay bit it inherits.
TEST(ContactMessages, AComponentTypeKnowsWhichContactMessagesItHandles) {
  const struct {
    const engine::TypeInfo& type;
    int messages;
  } cases[] = {
      {engine::TypeRegistry::Get<ContactLog>(), 63},
      {engine::TypeRegistry::Get<ContactStayCounter>(), engine::kCollisionStayMessage},
      {engine::TypeRegistry::Get<ContactEnterAndStayCounter>(),
       engine::kCollisionStayMessage | engine::kCollisionEnterMessage},
      {engine::TypeRegistry::Get<ContactDeafComponent>(), 0},
      {engine::TypeRegistry::Get<Rigidbody>(), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(int{c.type.contactMessages}, c.messages) << c.type.name;
}

// The box rests on the ground from the start, so the contact is already three frames old when the
// counter arrives. The counter then hears one Stay per frame but no late Enter.
TEST_F(ContactsTest, AHandlerAddedOrRemovedDuringPlayIsHeardOrLeftOutFromTheNextStep) {
  engine::GameObject& ground = Ground();
  ground.AddComponent<ContactLog>();
  engine::GameObject& box = Body("Box", glm::vec3(0.0f, 0.5f, 0.0f));
  box.AddComponent<ContactDeafComponent>();
  Frames(3);
  EXPECT_EQ(box.contactMessages(), 0);
  auto& counter = box.AddComponent<ContactEnterAndStayCounter>();
  EXPECT_EQ(box.contactMessages(), engine::kCollisionStayMessage | engine::kCollisionEnterMessage);
  Frames(3);
  EXPECT_EQ(counter.stays, 3);
  EXPECT_EQ(counter.enters, 0);  // it touched before the counter came
  scene().Destroy(counter);
  Frames(1);
  EXPECT_EQ(box.contactMessages(), 0);
  // The ground's own log must go on hearing Stay after the box has lost its last handler, so the
  // count is compared with this baseline: three more frames give three more lines.
  const int groundHeard = Log(ground).Count("CollisionStay Box");
  Frames(3);
  EXPECT_EQ(Log(ground).Count("CollisionStay Box"), groundHeard + 3);
}

// The table follows two rules. A collision needs at least one dynamic body, so kinematic against
// static stays silent. A trigger pair needs a body of either sort on one side, so a static trigger
// hears a kinematic box but not a static one.
TEST_F(ContactsTest, WhoReportsFollowsTheBodiesAndTriggers) {
  struct Case {
    Kind a;
    bool aTrigger;
    Kind b;
    bool bTrigger;
    const char* expected;  // the first message A hears, or "" for none
  };
  const Case cases[] = {
      {Kind::Dynamic, false, Kind::Static, false, "CollisionEnter B"},
      {Kind::Dynamic, false, Kind::Dynamic, false, "CollisionEnter B"},
      {Kind::Dynamic, false, Kind::Kinematic, false, "CollisionEnter B"},
      {Kind::Kinematic, false, Kind::Static, false, ""},
      {Kind::Kinematic, false, Kind::Kinematic, false, ""},
      {Kind::Static, false, Kind::Static, false, ""},
      {Kind::Static, true, Kind::Static, false, ""},
      {Kind::Static, true, Kind::Static, true, ""},
      {Kind::Static, true, Kind::Kinematic, false, "TriggerEnter B"},
      {Kind::Static, true, Kind::Dynamic, false, "TriggerEnter B"},
      {Kind::Kinematic, true, Kind::Static, false, "TriggerEnter B"},
      {Kind::Kinematic, true, Kind::Static, true, "TriggerEnter B"},
      {Kind::Dynamic, true, Kind::Dynamic, true, "TriggerEnter B"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index++);
    // The index has already been raised by the trace line, so the first case sits at x = 10 and
    // later cases 10 apart. B starts 0.6 above A and overlaps it, which is why a single frame is
    // enough.
    const glm::vec3 at(index * 10.0f, 0.0f, 0.0f);
    engine::GameObject& a = Make("A", c.a, c.aTrigger, at);
    engine::GameObject& b = Make("B", c.b, c.bTrigger, at + glm::vec3(0.0f, 0.6f, 0.0f));
    Frames(1);
    const std::string expected = c.expected;
    if (expected.empty()) {
      // The streamed front() is evaluated only when the check fails, that is, when there is an
      // event to show.
      EXPECT_TRUE(Log(a).events.empty()) << Log(a).events.front();
      EXPECT_TRUE(Log(b).events.empty());
    } else {
      ASSERT_FALSE(Log(a).events.empty());
      EXPECT_EQ(Log(a).events.front(), expected);
      ASSERT_FALSE(Log(b).events.empty());
      // B must hear the same message with the names swapped: "TriggerEnter B" loses its last
      // character and gains "A". This relies on the one-letter object names.
      EXPECT_EQ(Log(b).events.front(), expected.substr(0, expected.size() - 1) + "A");
    }
    scene().Destroy(a);
    scene().Destroy(b);
    // Lets the destroyed pair leave before the next case creates objects with the same names.
    Frames(1);
  }
}

TEST_F(ContactsTest, EnterStayExitFollowTheContact) {
  engine::GameObject& ground = Ground();
  ground.AddComponent<ContactLog>();
  engine::GameObject& box = Body("Box", glm::vec3(0.0f, 1.0f, 0.0f));
  box.AddComponent<ContactLog>();
  // The box falls 0.5 before it touches, about 0.32 s or 16 steps of 0.02 s, which leaves some 24
  // of the 40 frames for Stay. Changes() leaves the Stay lines out, so it shows the single Enter.
  Frames(40);
  EXPECT_EQ(Log(box).Changes(), (Strings{"CollisionEnter Ground"}));
  EXPECT_EQ(Log(ground).Changes(), (Strings{"CollisionEnter Box"}));
  EXPECT_GT(Log(box).Count("CollisionStay Ground"), 10);
  box.transform().SetPosition(glm::vec3(0.0f, 5.0f, 0.0f));
  Frames(1);
  EXPECT_EQ(Log(box).Changes(), (Strings{"CollisionEnter Ground", "CollisionExit Ground"}));
  EXPECT_EQ(Log(ground).Changes(), (Strings{"CollisionEnter Box", "CollisionExit Box"}));
}

TEST_F(ContactsTest, StayStopsWhileTheBodySleeps) {
  Ground();
  engine::GameObject& box = Body("Box", glm::vec3(0.0f, 0.5f, 0.0f));
  auto& log = box.AddComponent<ContactLog>();
  // Four seconds give the box time to come to rest and fall asleep.
  Frames(200);
  ASSERT_TRUE(BodyOf(box).IsSleeping());
  const size_t heard = log.events.size();
  Frames(20);
  // An unchanged total means that sleep sends no Exit either: the contact is kept, just not
  // reported. After waking, the newest line is a Stay.
  EXPECT_EQ(log.events.size(), heard);
  BodyOf(box).WakeUp();
  Frames(1);
  EXPECT_EQ(log.events.back(), "CollisionStay Ground");
}

TEST_F(ContactsTest, CollisionCarriesTheOtherSideAndContactGeometry) {
  engine::GameObject& ground = Ground();
  ground.AddComponent<ContactLog>();
  engine::GameObject& ball = Ball("Ball", glm::vec3(0.0f, 3.0f, 0.0f));
  ball.AddComponent<ContactLog>();
  Frames(60);
  ASSERT_FALSE(Log(ball).collisions.empty());
  // The first recorded collision is the landing, where the speed is highest. The 2.5 in the check
  // below is the drop from 3 to the height 0.5 at which the ball touches, giving about 7.0 m/s.
  const engine::Collision& hit = Log(ball).collisions.front();
  EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(&hit.gameObject(), &ground);
  ASSERT_GE(hit.contactCount, 1);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground toward the ball
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.2f);
  EXPECT_EQ(hit.GetContact(0).thisCollider, ball.GetComponent<engine::SphereCollider>());
  // The ball met the ground at about sqrt(2 g h).
  EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 2.5f), 0.5f);
  EXPECT_GT(hit.impulse.y, 0.0f);
  // The ground sees the same hit with the signs turned round. Relative velocity is the other
  // side's minus one's own: 0 - (-7) = +7 for the ball and about -7 for the ground.
  const engine::Collision& seenByGround = Log(ground).collisions.front();
  EXPECT_EQ(seenByGround.rigidbody, &BodyOf(ball));
  EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-3f);
  EXPECT_LT(seenByGround.relativeVelocity.y, -5.0f);
  EXPECT_LT(seenByGround.impulse.y, 0.0f);
}

// The foot has a collider but no Rigidbody and belongs to its parent's body. Both objects hear the
// trigger, while the volume hears a single Enter that names the collider's object, Foot, and not
// Body.
TEST_F(ContactsTest, ACollidersBodyObjectHearsItsContactsToo) {
  engine::GameObject& volume = Make("Volume", Kind::Static, true, glm::vec3(0.0f, 0.0f, 0.0f));
  engine::GameObject& body = scene().CreateObject("Body");
  body.transform().SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
  body.AddComponent<Rigidbody>().SetIsKinematic(true);
  body.AddComponent<ContactLog>();
  engine::GameObject& foot = Box("Foot", glm::vec3(0.0f, 2.0f, 0.0f));
  foot.transform().SetParent(&body.transform());
  foot.AddComponent<ContactLog>();
  Frames(1);
  EXPECT_TRUE(Log(body).events.empty());
  // The foot hangs 1 below the body, so this brings it from 2.0 down to 0.5, into the volume.
  BodyOf(body).MovePosition(glm::vec3(0.0f, 1.5f, 0.0f));
  Frames(2);
  EXPECT_EQ(Log(foot).Changes(), (Strings{"TriggerEnter Volume"}));
  EXPECT_EQ(Log(body).Changes(), (Strings{"TriggerEnter Volume"}));
  EXPECT_EQ(Log(volume).Changes(), (Strings{"TriggerEnter Foot"}));
}

// The player hears Enter and Exit however the volume leaves. The volume hears its own Exit only
// when just its collider was disabled, because its object is then still active.
TEST_F(ContactsTest, LeavingTheWorldEndsContactsAtOnce) {
  struct Case {
    const char* name;
    void (*leave)(engine::GameObject&);
    Strings leaverHears;
  };
  const Case cases[] = {
      {"collider disabled",
       [](engine::GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); },
       {"TriggerEnter Player", "TriggerExit Player"}},
      {"object deactivated",
       [](engine::GameObject& g) { g.SetActive(false); },
       {"TriggerEnter Player"}},
      {"object destroyed",
       [](engine::GameObject& g) { g.scene().Destroy(g); },
       {"TriggerEnter Player"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& volume = Make("Volume", Kind::Static, true, glm::vec3(0.0f));
    auto heardByVolume = std::make_shared<Strings>();
    // The log dies with the volume in the last case, so its lines are also kept in a shared list
    // that outlives it.
    Log(volume).mirror = heardByVolume;
    engine::Ref<engine::GameObject> volumeRef(volume);
    engine::GameObject& player = Make("Player", Kind::Kinematic, false, glm::vec3(0.0f));
    Frames(3);
    c.leave(volume);
    Frames(1);
    EXPECT_EQ(Log(player).Changes(), (Strings{"TriggerEnter Volume", "TriggerExit Volume"}));
    EXPECT_EQ(Log(player).events.back(), "TriggerExit Volume");
    Strings volumeChanges;
    for (const std::string& line : *heardByVolume)
      if (line.find("Stay") == std::string::npos) volumeChanges.push_back(line);
    EXPECT_EQ(volumeChanges, c.leaverHears);
    scene().Destroy(player);
    // The reference turns false once its object is gone, which keeps the destroyed case from
    // destroying the volume twice.
    if (volumeRef) scene().Destroy(*volumeRef);
    Frames(1);
  }
}

// Destroys what it first hits, and switches things off, from inside its contact handlers.
class Wrecker : public engine::Component {
  ENGINE_TYPE(Wrecker) {}
  void OnCollisionEnter(const engine::Collision& collision) override {
    // Only the first hit destroys the other object; later hits still count and switch off this
    // collider again.
    if (hits++ == 0) scene().Destroy(collision.collider->gameObject());
    GetComponent<BoxCollider>()->SetEnabled(false);
  }
  void OnTriggerEnter(engine::Collider& other) override {
    other.SetEnabled(false);
    // A static collider has no attached body, hence the null check.
    if (Rigidbody* body = other.attachedRigidbody()) scene().Destroy(*body);
    ++hits;
  }
  int hits = 0;
};
ENGINE_REGISTER(Wrecker)

TEST_F(ContactsTest, HandlersMayDestroyOrDisableWhatTheyTouch) {
  // The crusher overlaps VictimA above and VictimB below, so both contacts begin in one step. The
  // test needs the contact with VictimA to be reported first, since that one is destroyed and
  // VictimB's log is read afterwards.
  engine::GameObject& crusher = Make("Crusher", Kind::Dynamic, false, glm::vec3(0.0f));
  auto& wrecker = crusher.AddComponent<Wrecker>();
  engine::Ref<engine::GameObject> victimA =
      Make("VictimA", Kind::Dynamic, false, glm::vec3(0.0f, 0.6f, 0.0f));
  engine::GameObject& victimB = Make("VictimB", Kind::Static, false, glm::vec3(0.0f, -0.6f, 0.0f));
  engine::GameObject& trap = Make("Trap", Kind::Static, true, glm::vec3(10.0f, 0.0f, 0.0f));
  trap.AddComponent<Wrecker>();
  engine::GameObject& walker = Make("Walker", Kind::Kinematic, false, glm::vec3(10.0f, 0.3f, 0.0f));
  Frames(1);
  EXPECT_EQ(wrecker.hits, 2);
  // The crusher switched its own collider off while it heard the first contact; the rest of
  // the step's snapshot still went out, then the exits.
  EXPECT_EQ(Log(victimB).Changes(), (Strings{"CollisionEnter Crusher", "CollisionExit Crusher"}));
  EXPECT_FALSE(victimA);  // destroyed by the handler, freed at the end of the frame
  EXPECT_FALSE(walker.GetComponent<BoxCollider>()->enabled());
  Frames(3);
  EXPECT_EQ(walker.GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(Log(trap).Changes(), (Strings{"TriggerEnter Walker", "TriggerExit Walker"}));
}

// The sensor is the body's only collider. It overlaps the plate over about 0.6 of its fall and
// moves roughly 0.13 per step there, so several steps see the overlap.
TEST_F(ContactsTest, TriggersOfABodyRideAlongWithIt) {
  // A falling body with a sensor below it passes a thin static plate.
  engine::GameObject& plate =
      Box("Plate", glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(4.0f, 0.1f, 4.0f));
  plate.AddComponent<ContactLog>();
  engine::GameObject& body = scene().CreateObject("Body");
  body.transform().SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
  body.AddComponent<Rigidbody>().SetDetectCollisions(true);
  engine::GameObject& sensor = Box("Sensor", glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(0.5f));
  sensor.transform().SetParent(&body.transform());
  sensor.GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto& heard = body.AddComponent<ContactLog>();
  Frames(60);
  EXPECT_EQ(heard.Changes(), (Strings{"TriggerEnter Plate", "TriggerExit Plate"}));
  EXPECT_EQ(Log(plate).Changes(), (Strings{"TriggerEnter Sensor", "TriggerExit Sensor"}));
  EXPECT_LT(body.transform().position().y, -1.0f);  // only a trigger: nothing held it
}

// Disabling the log component does not stop delivery; the box lands after about 16 of the 30
// frames and the Enter is still recorded.
TEST_F(ContactsTest, DisabledComponentsStillHearContacts) {
  Ground();
  engine::GameObject& box = Body("Box", glm::vec3(0.0f, 1.0f, 0.0f));
  auto& log = box.AddComponent<ContactLog>();
  log.SetEnabled(false);
  Frames(30);
  EXPECT_EQ(log.Count("CollisionEnter Ground"), 1);
}

}  // namespace
}  // namespace physics_test
