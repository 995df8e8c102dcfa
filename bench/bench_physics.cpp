// The cost of our physics layer over bare Bullet: 20 chains of 10 boxes joined by character
// joints fall onto a ground plane and are stepped 600 times at 1/60 s, once through the
// application loop and PhysicsWorld, once as the same bodies and joints in a bare Bullet world.
// Then rays and sphere overlaps are timed against the settled scene. Then loose pieces (as torn
// off a zombie or knocked off a shelf: boxes of many sizes, no joints) are dropped in a heap and
// stepped until they settle, for 50 to 800 pieces, against the same pieces in bare Bullet: the
// whole run's step time, so falling, piling up and falling asleep all count. The last line is
// the ratio of the chains' median step times.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kChains = 20;
constexpr int kLinks = 10;
constexpr int kSteps = 600;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kHalf = 0.25f;    // boxes of 0.5
constexpr float kSpacing = 0.6f;  // between box centres along a chain
constexpr float kLowTwist = -20.0f, kHighTwist = 70.0f, kSwing = 40.0f;  // CharacterJoint's own

// Each chain starts as a slope, its first box on the ground, so it falls over and tumbles.
glm::vec3 LinkPosition(int chain, int link) {
  return glm::vec3(chain * 2.0f - kChains, 0.5f + link * kSpacing * 0.8f, link * kSpacing * 0.6f);
}

// The joint point of a link, halfway to the one before, in the link's own space.
glm::vec3 LinkAnchor(int chain, int link) {
  return 0.5f * (LinkPosition(chain, link - 1) - LinkPosition(chain, link));
}

// The chains tumble for about the first two seconds, then lie still and fall asleep.
constexpr int kTumbling = 120;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MedianOfFirst(const std::vector<double>& values, int count) {
  return Median(std::vector<double>(values.begin(), values.begin() + count));
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// ---- Through our layer -----------------------------------------------------------------------

// Brackets the physics world's step inside the application's fixed step: systems run in Order
// within a phase, and PhysicsWorld keeps the default 0.
Clock::time_point stepStarted;
std::vector<double> physicsSteps;

struct StepStart : engine::SceneSystem {
  explicit StepStart(engine::Scene&) {}
  int Order() const override { return -1000; }
  void OnFixedStep(float) override { stepStarted = Clock::now(); }
};
struct StepEnd : engine::SceneSystem {
  explicit StepEnd(engine::Scene&) {}
  int Order() const override { return 1000; }
  void OnFixedStep(float) override { physicsSteps.push_back(Seconds(stepStarted)); }
};

// Our world timed step by step, with the ground the bare worlds have.
struct OursWorld {
  OursWorld() : app(std::make_unique<engine::FixedTimeSource>(kStep)) {
    app.clock().SetFixedDeltaTime(kStep);
    engine::Scene& scene = app.scene();
    scene.GetSystem<StepStart>();
    scene.GetSystem<engine::PhysicsWorld>();
    scene.GetSystem<StepEnd>();
    engine::GameObject& ground = scene.CreateObject("Ground");
    ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(200.0f, 1.0f, 200.0f));
  }
  engine::Application app;
};

struct Ours : OursWorld {
  Ours() {
    engine::Scene& scene = app.scene();
    for (int chain = 0; chain < kChains; ++chain) {
      engine::Rigidbody* previous = nullptr;
      for (int link = 0; link < kLinks; ++link) {
        engine::GameObject& box = scene.CreateObject("Link");
        box.transform().SetPosition(LinkPosition(chain, link));
        box.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(2.0f * kHalf));
        auto& body = box.AddComponent<engine::Rigidbody>();
        if (previous) {
          auto& joint = box.AddComponent<engine::CharacterJoint>();
          joint.SetConnectedBody(previous);
          joint.SetAnchor(LinkAnchor(chain, link));
        }
        previous = &body;
      }
    }
  }
};

// ---- Bare Bullet with the same bodies and joints ---------------------------------------------

// A bare Bullet world set up as PhysicsWorld sets its own, with the same ground; what is put in
// it is the benchmark's to add and remove before the world goes.
struct BareWorld {
  BareWorld()
      : dispatcher(&configuration),
        world(&dispatcher, &broadphase, &solver, &configuration),
        groundShape(btVector3(100.0f, 0.5f, 100.0f)) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // As PhysicsWorld sets it, so the comparison shows the layer's own cost.
    world.setForceUpdateAllAabbs(false);
    btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, &groundShape);
    groundInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
    ground = std::make_unique<btRigidBody>(groundInfo);
    world.addRigidBody(ground.get());
  }
  ~BareWorld() { world.removeRigidBody(ground.get()); }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btBoxShape groundShape;
  std::unique_ptr<btRigidBody> ground;
};

struct Bare : BareWorld {
  Bare() : linkShape(btVector3(kHalf, kHalf, kHalf)) {
    btVector3 inertia;
    linkShape.calculateLocalInertia(1.0f, inertia);
    // Rigidbody's default angular drag, as the same damping.
    const float angularDamping = 1.0f - std::exp(-0.05f);
    // In the order PhysicsWorld adds them: every body, then every joint.
    for (int chain = 0; chain < kChains; ++chain) {
      for (int link = 0; link < kLinks; ++link) {
        const glm::vec3 at = LinkPosition(chain, link);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &linkShape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        info.m_angularDamping = angularDamping;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
      }
    }
    const float low = glm::radians(kLowTwist), high = glm::radians(kHighTwist);
    for (int chain = 0; chain < kChains; ++chain) {
      for (int link = 1; link < kLinks; ++link) {
        btRigidBody& body = *bodies[chain * kLinks + link];
        btRigidBody& previous = *bodies[chain * kLinks + link - 1];
        // Twist about X, swing 1 about Z (the joint's swing axis, world Y here); the connected
        // frame is where the joint is now, and the twist range is centred as our layer does.
        const glm::vec3 anchor = LinkAnchor(chain, link);
        const btTransform frame(btMatrix3x3(1, 0, 0, 0, 0, 1, 0, -1, 0),
                                btVector3(anchor.x, anchor.y, anchor.z));
        const btTransform frameB =
            previous.getWorldTransform().inverse() * (body.getWorldTransform() * frame);
        btTransform frameA = frame;
        frameA.setBasis(frame.getBasis() *
                        btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -0.5f * (low + high))));
        auto joint = std::make_unique<btConeTwistConstraint>(body, previous, frameA, frameB);
        joint->setLimit(glm::radians(kSwing), glm::radians(kSwing), 0.5f * (high - low));
        world.addConstraint(joint.get(), true);
        joints.push_back(std::move(joint));
      }
    }
  }
  ~Bare() {
    for (auto& joint : joints)
      world.removeConstraint(joint.get());
    for (auto& body : bodies)
      world.removeRigidBody(body.get());
  }

  btBoxShape linkShape;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;
};

// ---- Loose pieces -----------------------------------------------------------------------------

constexpr int kPieceSteps = 240;  // four seconds: they fall, pile up and mostly fall asleep

struct Piece {
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 size;
};

// A heap's worth of pieces above a square about as wide as they need to lie side by side.
std::vector<Piece> ScatterPieces(int count) {
  engine::Random random(static_cast<uint64_t>(count));
  const float side = std::sqrt(static_cast<float>(count)) * 0.3f;
  std::vector<Piece> pieces;
  for (int i = 0; i < count; ++i) {
    const glm::vec3 position(random.Range(-side, side), random.Range(0.5f, 3.0f),
                             random.Range(-side, side));
    const glm::vec3 turn(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f),
                         random.Range(0.0f, 360.0f));
    const glm::vec3 size(random.Range(0.08f, 0.35f), random.Range(0.08f, 0.35f),
                         random.Range(0.08f, 0.35f));
    pieces.push_back({position, glm::quat(glm::radians(turn)), size});
  }
  return pieces;
}

struct OursPieces : OursWorld {
  explicit OursPieces(const std::vector<Piece>& pieces) {
    engine::Scene& scene = app.scene();
    engine::GameObject& container = scene.CreateObject("Pieces");
    for (const Piece& piece : pieces) {
      engine::GameObject& object = scene.CreateObject("Piece", &container.transform());
      object.transform().SetPositionAndRotation(piece.position, piece.rotation);
      object.AddComponent<engine::BoxCollider>().SetSize(piece.size);
      object.AddComponent<engine::Rigidbody>();
    }
  }
};

struct BarePieces : BareWorld {
  explicit BarePieces(const std::vector<Piece>& pieces) {
    const float angularDamping = 1.0f - std::exp(-0.05f);
    for (const Piece& piece : pieces) {
      const glm::vec3 half = 0.5f * piece.size;
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
      btVector3 inertia;
      shapes.back()->calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
      info.m_startWorldTransform = btTransform(
          btQuaternion(piece.rotation.x, piece.rotation.y, piece.rotation.z, piece.rotation.w),
          btVector3(piece.position.x, piece.position.y, piece.position.z));
      info.m_angularDamping = angularDamping;
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(bodies.back().get());
    }
  }
  ~BarePieces() {
    for (auto& body : bodies)
      world.removeRigidBody(body.get());
  }

  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

double Total(const std::vector<double>& values) {
  double total = 0.0;
  for (double value : values)
    total += value;
  return total;
}

// The whole run's step time of each, the best of a few fresh runs.
std::pair<double, double> RunPieces(int count) {
  const std::vector<Piece> pieces = ScatterPieces(count);
  constexpr int kPieceRuns = 3;
  double ours = 1e30, bare = 1e30;
  for (int run = 0; run < kPieceRuns; ++run) {
    {
      BarePieces world(pieces);
      std::vector<double> times;
      times.reserve(kPieceSteps);
      for (int i = 0; i < kPieceSteps; ++i) {
        const auto start = Clock::now();
        world.world.stepSimulation(kStep, 0);
        times.push_back(Seconds(start));
      }
      bare = std::min(bare, Total(times));
    }
    {
      OursPieces world(pieces);
      physicsSteps.clear();
      physicsSteps.reserve(kPieceSteps);
      for (int i = 0; i < kPieceSteps; ++i)
        world.app.RunFrame();
      ours = std::min(ours, Total(physicsSteps));
    }
  }
  return {ours, bare};
}

struct Medians {
  double frame;     // the whole application frame: one fixed step, updates, the lot
  double physics;   // PhysicsWorld's step within it
  double tumbling;  // the same over the steps while the chains move
};

Medians RunOurs(std::unique_ptr<Ours>& kept) {
  auto ours = std::make_unique<Ours>();
  std::vector<double> frames;
  frames.reserve(kSteps);
  physicsSteps.clear();
  physicsSteps.reserve(kSteps);
  for (int i = 0; i < kSteps; ++i) {
    const auto start = Clock::now();
    ours->app.RunFrame();
    frames.push_back(Seconds(start));
  }
  kept = std::move(ours);
  return {Median(frames), Median(physicsSteps), MedianOfFirst(physicsSteps, kTumbling)};
}

Medians RunBare() {
  Bare bare;
  std::vector<double> times;
  times.reserve(kSteps);
  for (int i = 0; i < kSteps; ++i) {
    const auto start = Clock::now();
    bare.world.stepSimulation(kStep, 0);
    times.push_back(Seconds(start));
  }
  return {0.0, Median(times), MedianOfFirst(times, kTumbling)};
}

void KeepBetter(Medians& best, const Medians& other) {
  best.frame = std::min(best.frame, other.frame);
  best.physics = std::min(best.physics, other.physics);
  best.tumbling = std::min(best.tumbling, other.tumbling);
}

}  // namespace

int main(int argc, char** argv) {
  // `bench_physics N`: the loose pieces alone, N of them, for a profiler.
  if (argc > 1) {
    const int count = std::atoi(argv[1]);
    if (count <= 0) {
      std::fprintf(stderr, "bench_physics: \"%s\" is not a count of pieces\n", argv[1]);
      return 2;
    }
    const auto [oursPieces, barePieces] = RunPieces(count);
    std::printf("pieces %d: ratio %.2f\n", count, oursPieces / barePieces);
    return 0;
  }
  // Fresh runs of each, alternating, and the best median of each kind: the machine is shared,
  // so single runs are noisy.
  constexpr int kRuns = 5;
  std::unique_ptr<Ours> ours;
  Medians bare = RunBare();
  Medians layer = RunOurs(ours);
  for (int run = 1; run < kRuns; ++run) {
    KeepBetter(bare, RunBare());
    KeepBetter(layer, RunOurs(ours));
  }

  // The same queries, the same random points, against our settled scene and a bare world
  // stepped as far.
  engine::PhysicsWorld& world = ours->app.scene().GetSystem<engine::PhysicsWorld>();
  Bare settled;
  for (int i = 0; i < kSteps; ++i)
    settled.world.stepSimulation(kStep, 0);
  constexpr int kQueries = 20000;
  std::vector<glm::vec3> points;
  engine::Random random(3);
  for (int i = 0; i < kQueries; ++i)
    points.emplace_back(random.Range(-22.0f, 22.0f), 0.0f, random.Range(-1.0f, 7.0f));

  int hits = 0;
  auto start = Clock::now();
  for (const glm::vec3& point : points)
    if (world.Raycast(point + glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 20.0f))
      ++hits;
  const double rayCost = Seconds(start) / kQueries;
  start = Clock::now();
  for (const glm::vec3& point : points) {
    const btVector3 from(point.x, 10.0f, point.z), to(point.x, -10.0f, point.z);
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    settled.world.rayTest(from, to, closest);
  }
  const double bareRayCost = Seconds(start) / kQueries;

  std::vector<engine::Collider*> found;
  int overlaps = 0;
  start = Clock::now();
  for (const glm::vec3& point : points)
    overlaps += world.OverlapSphere(point + glm::vec3(0.0f, 0.3f, 0.0f), 1.0f, found);
  const double overlapCost = Seconds(start) / kQueries;
  btSphereShape sphere(1.0f);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  struct Count : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      ++contacts;
      return 0;
    }
    int contacts = 0;
  } count;
  start = Clock::now();
  for (const glm::vec3& point : points) {
    probe.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(point.x, 0.3f, point.z)));
    settled.world.contactTest(&probe, count);
  }
  const double bareOverlapCost = Seconds(start) / kQueries;

  std::printf("%d chains of %d boxes with character joints, %d steps of 1/60 s\n", kChains, kLinks,
              kSteps);
  std::printf("median application frame (one fixed step each):  %.3f ms\n", layer.frame * 1e3);
  std::printf("median step, our layer (PhysicsWorld in the loop): %.3f ms\n", layer.physics * 1e3);
  std::printf("median step, bare Bullet:                          %.3f ms\n", bare.physics * 1e3);
  std::printf("first %d steps (tumbling): ours %.3f ms, bare %.3f ms, ratio %.2f\n", kTumbling,
              layer.tumbling * 1e3, bare.tumbling * 1e3, layer.tumbling / bare.tumbling);
  std::printf("raycast, closest hit (%d of %d hit): %.2f us per query (bare rayTest %.2f us)\n",
              hits, kQueries, rayCost * 1e6, bareRayCost * 1e6);
  std::printf(
      "sphere overlap r=1 (%.1f colliders each): %.2f us per query (bare contactTest %.2f us)\n",
      double(overlaps) / kQueries, overlapCost * 1e6, bareOverlapCost * 1e6);
  for (int count : {50, 100, 200, 400, 800}) {
    const auto [oursPieces, barePieces] = RunPieces(count);
    std::printf("pieces %d: ours %.2f ms, bare %.2f ms over %d steps\n", count, oursPieces * 1e3,
                barePieces * 1e3, kPieceSteps);
    std::printf("pieces %d: ratio %.2f\n", count, oursPieces / barePieces);
  }
  std::printf("ratio ours/bare: %.2f\n", layer.physics / bare.physics);
  return 0;
}
