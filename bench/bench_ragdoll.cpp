// The cost and the tracking of the active ragdoll: ten zombies of the game's rig walk in place on
// a ground plane, alive with the rig's own setting, 600 frames of one 0.02 s step each, through
// the application loop (animation, marionette drive and mapping, the world step). In the same
// run a bare Bullet world holds the same bodies and joints with no drive. Prints the tracking
// error (median distance between each physical bone and its animated target over the run) and
// the median step times. The last line compares like with like: the same zombies dead (their
// ragdolls limp, still animated and mapped as a dead zombie of the game is) against the bare
// world with its bodies allowed to fall asleep once they lie still, as ours are.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/data/asset_store.h"
#include "engine/data/engine_types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/marionette.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/project_settings.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kZombies = 10;
constexpr int kSteps = 600;
// Used both as the time the clock gains per frame and as the fixed step length, so a frame holds
// one step and frame times can be compared with single Bullet steps.
constexpr float kStep = 0.02f;
constexpr const char* kRig = "enemies/rig/humanoid.json";

// Takes a copy because sorting reorders the samples. An even count gives the upper of the two
// middle values: 600 samples yield the one at index 300. The empty case matters for tracking
// errors, which stay empty if no muscle is in a ragdoll.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

btVector3 Bt(glm::vec3 v) {
  return btVector3(v.x, v.y, v.z);
}

// Components are passed by name because btQuaternion takes w last, while glm's own constructor
// takes it first.
btQuaternion Bt(glm::quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}

// ---- Ours ------------------------------------------------------------------------------------

struct Ours {
  explicit Ours(engine::AssetStore& assets)
      : app(std::make_unique<engine::FixedTimeSource>(kStep)) {
    app.clock().SetFixedDeltaTime(kStep);
    engine::Scene& scene = app.scene();
    auto settings = assets.Load<engine::ProjectSettings>("project_settings.json");
    // The settings go into the physics world before any body exists. The short circuit keeps
    // value() from being read when the load failed.
    if (!settings || !settings.value()->Apply(scene.GetSystem<engine::PhysicsWorld>()).ok()) {
      std::fprintf(stderr, "bench_ragdoll: project settings do not load\n");
      std::exit(1);
    }
    auto rig = assets.Template(kRig);
    if (!rig) {
      std::fprintf(stderr, "bench_ragdoll: %s\n", rig.error().c_str());
      std::exit(1);
    }
    engine::GameObject& ground = scene.CreateObject("Ground");
    // The box is 1 high, so its centre at -0.5 puts the top face at y = 0, where the zombies are
    // placed.
    ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(100.0f, 1.0f, 100.0f));
    for (int i = 0; i < kZombies; ++i) {
      engine::GameObject& zombie = scene.Instantiate(*rig.value());
      // Integer division makes the middle index 5, so the row runs from x = -7.5 to x = 6.0.
      zombie.transform().SetPosition(glm::vec3((i - kZombies / 2) * 1.5f, 0.0f, 0.0f));
      marionettes.push_back(zombie.GetComponent<engine::Marionette>());
      for (engine::Animator* animator : zombie.GetComponentsInChildren<engine::Animator>()) {
        animator->SetBool("IsIdle", false);
        animator->SetBool("IsWalk", true);
        // Gives the zombies different offsets, from 0.0 to 0.9, so that they do not all have the
        // same one.
        animator->SetFloat("CycleOffset", 0.1f * i);
      }
    }
  }
  engine::Application app;
  std::vector<engine::Marionette*> marionettes;
};

// ---- The same bodies and joints in bare Bullet -------------------------------------------------

// The bones of one ragdoll do not touch each other, as the rig's setting has it.
struct OwnBonesApart : btOverlapFilterCallback {
  // The user index holds a body's ragdoll group, negative for none. Groups 3 and 3 are kept apart;
  // 3 and 4 may touch, and so may -1 with anything. While this callback is installed Bullet asks
  // it instead of comparing filter groups and masks.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    const int ragdollA = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex();
    const int ragdollB = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex();
    return ragdollA < 0 || ragdollA != ragdollB;
  }
};

// Copies the scene's bodies and joints once, at construction, and does not follow the scene
// afterwards. The ground is bodies[0], so the copy of the i-th engine body is bodies[i + 1] while
// its collider offset is centres[i]; the joint pass depends on that shift.
struct Bare {
  // `canSleep`: bodies that lie still fall asleep, as Bullet and our layer let a dynamic body do;
  // otherwise they stay awake, as the drive keeps a living ragdoll.
  Bare(engine::Scene& scene, bool canSleep)
      : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world.setForceUpdateAllAabbs(false);
    // Installed before the first body is added, because the broadphase can form pairs as soon as a
    // body enters it.
    world.getPairCache()->setOverlapFilterCallback(&ownBonesApart);
    // Bullet takes half extents, so this is the same 100 by 1 by 100 ground that our scene has.
    auto groundShape = std::make_unique<btBoxShape>(btVector3(50.0f, 0.5f, 50.0f));
    btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, groundShape.get());
    groundInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
    bodies.push_back(std::make_unique<btRigidBody>(groundInfo));
    bodies.back()->setUserIndex(-1);
    world.addRigidBody(bodies.back().get());
    shapes.push_back(std::move(groundShape));

    std::vector<engine::Rigidbody*> ours;
    for (engine::Rigidbody* body : scene.FindObjectsOfType<engine::Rigidbody>()) {
      engine::Collider* collider = body->GetComponent<engine::Collider>();
      // A body with no collider gets no copy, and joints that lead to it are dropped in the second
      // pass.
      if (!collider) continue;
      const engine::ColliderGeometry geometry = collider->geometry();
      std::unique_ptr<btCollisionShape> shape;
      switch (geometry.shape) {
        case engine::ColliderShape::Box:
          shape = std::make_unique<btBoxShape>(Bt(geometry.halfExtents));
          break;
        case engine::ColliderShape::Sphere:
          shape = std::make_unique<btSphereShape>(geometry.radius);
          break;
        case engine::ColliderShape::Capsule: {
          // Bullet measures a capsule between the centres of its end spheres, so both radii come
          // off the full height: height 1.0 with radius 0.2 leaves 0.6. A height below the
          // diameter is clamped to 0, which leaves a sphere.
          const float cylinder = std::max(0.0f, geometry.height - 2.0f * geometry.radius);
          if (geometry.direction == 0)
            shape = std::make_unique<btCapsuleShapeX>(geometry.radius, cylinder);
          else if (geometry.direction == 2)
            shape = std::make_unique<btCapsuleShapeZ>(geometry.radius, cylinder);
          else
            shape = std::make_unique<btCapsuleShape>(geometry.radius, cylinder);
          break;
        }
        default:
          shape = std::make_unique<btBoxShape>(Bt(geometry.halfExtents));
      }
      btVector3 inertia;
      shape->calculateLocalInertia(body->mass(), inertia);
      const engine::Transform& t = body->transform();
      // A Bullet body's origin sits at the centre of its shape, while the engine's object origin
      // may lie elsewhere. The collider's offset is therefore applied in the object's space: an
      // unrotated object at y = 1 with a centre at y = 0.2 gives a body at y = 1.2.
      const btTransform objectWorld(Bt(t.rotation()), Bt(t.position()));
      const btTransform centre(btQuaternion::getIdentity(), Bt(geometry.center));
      btRigidBody::btRigidBodyConstructionInfo info(body->mass(), nullptr, shape.get(), inertia);
      info.m_startWorldTransform = objectWorld * centre;
      // Bullet scales spin by (1 - damping) to the power of the step, so this form decays as
      // exp(-drag * time). A drag of 0.05 becomes a damping of about 0.049.
      info.m_angularDamping = 1.0f - std::exp(-body->angularDrag());
      auto simulated = std::make_unique<btRigidBody>(info);
      if (!canSleep) simulated->setActivationState(DISABLE_DEACTIVATION);
      // Group 0 means no group and must become -1; left at 0, all ungrouped bodies would count as
      // one ragdoll and pass through each other.
      simulated->setUserIndex(body->collisionGroup() != 0 ? body->collisionGroup() : -1);
      world.addRigidBody(simulated.get());
      centres.push_back(centre);
      ours.push_back(body);
      bodies.push_back(std::move(simulated));
      // The body holds a raw pointer to its shape. Moving the unique_ptr leaves the shape where it
      // is, so that pointer stays valid.
      shapes.push_back(std::move(shape));
    }
    auto indexOf = [&](const engine::Rigidbody* body) {
      for (size_t i = 0; i < ours.size(); ++i)
        if (ours[i] == body) return static_cast<int>(i);
      return -1;
    };
    // Joints wait for a second pass because the connected body may come later in the list than the
    // body that carries the joint.
    for (size_t i = 0; i < ours.size(); ++i) {
      for (const auto& component : ours[i]->gameObject().components()) {
        auto* joint = dynamic_cast<engine::Joint*>(component.get());
        if (!joint || !joint->connectedBody()) continue;
        const int other = indexOf(joint->connectedBody());
        if (other < 0) continue;
        btRigidBody& a = *bodies[i + 1];
        btRigidBody& b = *bodies[other + 1];
        // The joint frame at the anchor, its X along the joint's axis, in each body's frame.
        const glm::quat turn(glm::vec3(1, 0, 0), glm::normalize(joint->axis()));
        // The rotation is the shortest one from X to the axis, which has to be normalised for it
        // to be a pure rotation.
        const btTransform frameInObject(Bt(turn), Bt(joint->anchor()));
        // Moves the frame from the object's origin to the body's, which is the collider's centre.
        // With a centre at y = 0.2, an anchor at the object's origin ends up at y = -0.2.
        const btTransform frameA = centres[i].inverse() * frameInObject;
        // Derived from where both bodies stand now, so the two frames coincide in the world and
        // the joint starts with no error to correct.
        const btTransform frameB = b.getWorldTransform().inverse() * a.getWorldTransform() * frameA;
        std::unique_ptr<btTypedConstraint> constraint;
        if (auto* hinge = dynamic_cast<engine::HingeJoint*>(joint)) {
          auto made = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
          if (hinge->useLimits())
            made->setLimit(glm::radians(hinge->limits().min), glm::radians(hinge->limits().max));
          constraint = std::move(made);
        } else if (auto* character = dynamic_cast<engine::CharacterJoint*>(joint)) {
          auto made = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
          // Bullet takes a half width for the twist, so limits of -20 and 70 give 45 degrees.
          made->setLimit(
              glm::radians(character->swing1Limit()), glm::radians(character->swing2Limit()),
              glm::radians(0.5f * (character->highTwistLimit() - character->lowTwistLimit())));
          constraint = std::move(made);
        } else {
          // Any other kind of joint is held rigid in the starting pose.
          constraint = std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
        }
        // The flag turns off collision between the two joined bodies.
        world.addConstraint(constraint.get(), true);
        joints.push_back(std::move(constraint));
      }
    }
  }
  // Joints go before the bodies they refer to, and both leave the world while they still exist:
  // the vectors are destroyed before the world, which would otherwise be left holding dangling
  // pointers.
  ~Bare() {
    for (auto& joint : joints)
      world.removeConstraint(joint.get());
    for (auto& body : bodies)
      world.removeRigidBody(body.get());
  }

  // Declaration order matters from here down. The world keeps pointers to the four members above
  // it, so they are built first and destroyed last; the shapes likewise outlive the bodies that
  // use them.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  OwnBonesApart ownBonesApart;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btTransform> centres;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;
};

struct Figures {
  // Median seconds per step: a whole application frame for our runs, a stepSimulation call for the
  // bare ones.
  double step = 0.0;
  double trackingMetres = 0.0;
};

// What the bare world was built of.
struct WorldSize {
  size_t bodies = 0;
  size_t joints = 0;
};

// Builds a fresh scene, so no state carries over between runs. With `limp` the zombies are set
// dead before the first frame, and the whole run is of limp ragdolls.
Figures RunOurs(engine::AssetStore& assets, bool limp = false) {
  Ours ours(assets);
  if (limp)
    for (engine::Marionette* marionette : ours.marionettes)
      marionette->SetState(engine::MarionetteState::Dead);
  std::vector<double> steps;
  std::vector<double> errors;
  steps.reserve(kSteps);
  for (int i = 0; i < kSteps; ++i) {
    const auto start = Clock::now();
    ours.app.RunFrame();
    // The clock is read before the errors are gathered, so that work stays out of the step time.
    steps.push_back(Seconds(start));
    for (engine::Marionette* marionette : ours.marionettes)
      for (int m = 0; m < marionette->muscleCount(); ++m)
        if (marionette->InRagdoll(m))
          errors.push_back(glm::distance(marionette->muscles()[m].body->worldCenterOfMass(),
                                         marionette->TargetCenterOfMass(m)));
  }
  // The errors of all zombies, bones and frames are pooled into one median.
  return {Median(steps), Median(errors)};
}

// Our scene is built here only as the source of bodies and joints. It is never stepped, so the
// bare world starts from the poses the zombies were instantiated in.
Figures RunBare(engine::AssetStore& assets, WorldSize& counts, bool canSleep) {
  Ours layout(assets);
  Bare bare(layout.app.scene(), canSleep);
  // Leaves out the ground, which is the first entry.
  counts.bodies = bare.bodies.size() - 1;
  counts.joints = bare.joints.size();
  std::vector<double> steps;
  steps.reserve(kSteps);
  for (int i = 0; i < kSteps; ++i) {
    const auto start = Clock::now();
    // With 0 substeps Bullet makes one step of exactly kStep, with no time accumulated or
    // interpolated between calls.
    bare.world.stepSimulation(kStep, 0);
    steps.push_back(Seconds(start));
  }
  return {Median(steps), 0.0};
}

}  // namespace

int main(int argc, char** argv) {
  engine::RegisterEngineTypes();
  engine::AssetStore assets(GRAVERUN_ASSETS_DIR);
  // One world alone, for a profiler: `limp` (ours, dead) or `bare-limp`.
  if (argc > 1) {
    const std::string_view only = argv[1];
    WorldSize counts;
    if (only == "limp") {
      std::printf("median step, limp: %.3f ms\n", RunOurs(assets, true).step * 1e3);
    } else if (only == "bare-limp") {
      std::printf("median step, bare limp: %.3f ms\n", RunBare(assets, counts, true).step * 1e3);
    } else {
      std::fprintf(stderr, "bench_ragdoll: unknown world \"%s\" (limp, bare-limp)\n", argv[1]);
      return 2;
    }
    return 0;
  }
  // Fresh runs of each, alternating, keeping the best median: the machine is shared.
  constexpr int kRuns = 3;
  // Each bare run overwrites the counts with those of the same layout, so the printed values do
  // not depend on which run was fastest.
  WorldSize counts;
  Figures ours = RunOurs(assets);
  Figures limp = RunOurs(assets, true);
  Figures bare = RunBare(assets, counts, false);
  Figures bareLimp = RunBare(assets, counts, true);
  for (int run = 1; run < kRuns; ++run) {
    // Just the step times are improved by later rounds; the tracking error printed below is that
    // of the first active run.
    const Figures again = RunOurs(assets);
    ours.step = std::min(ours.step, again.step);
    limp.step = std::min(limp.step, RunOurs(assets, true).step);
    bare.step = std::min(bare.step, RunBare(assets, counts, false).step);
    bareLimp.step = std::min(bareLimp.step, RunBare(assets, counts, true).step);
  }
  std::printf("zombies: %d, bodies: %zu, joints: %zu, steps: %d of %.2f s\n", kZombies,
              counts.bodies, counts.joints, kSteps, kStep);
  std::printf("tracking error: %.2f cm\n", ours.trackingMetres * 100.0);
  std::printf("median step, active (animation, drive, mapping, world step): %.3f ms\n",
              ours.step * 1e3);
  std::printf("median step, the same zombies dead (limp, as the bare world): %.3f ms\n",
              limp.step * 1e3);
  std::printf("median step, bare Bullet world without drive: %.3f ms\n", bare.step * 1e3);
  std::printf("median step, bare Bullet world, bodies may sleep (limp): %.3f ms\n",
              bareLimp.step * 1e3);
  // Both ratios set a whole application frame against a bare world step, so animation and mapping
  // count on our side. Above 1 means ours is slower.
  std::printf("ratio active/bare: %.2f\n", ours.step / bare.step);
  std::printf("ratio limp/limp bare: %.2f\n", limp.step / bareLimp.step);
  return 0;
}
