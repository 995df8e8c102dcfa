/*
 * Steps a particle system through fixed frames and checks how many particles live, whether it
 * emits, plays or has stopped, and where the particles go. Emitter builds an inactive object with
 * a plain system; a test then changes the settings it needs and activates the object or calls Play
 * or Emit. Frames advance through the application, so emission, ageing and movement are seen as a
 * running scene would produce them. Setup has to be finished before activation, because a system
 * that plays on awake starts at that moment.
 */
#include "engine/render/particle_system.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine::testing {
namespace {

// An eighth of a second is exact in binary, so eight frames add up to exactly 1 s. The frame
// numbers expected at lifetime and cycle boundaries depend on that.
constexpr float kParticleFrame = 0.125f;

class ParticleSystemTest : public ::testing::Test {
 protected:
  // A quiet emitter: nothing random unless a test asks for it.
  ParticleSystem& Emitter(Application& application, const char* name = "Effect") {
    // The object is made inactive before the system is added. Otherwise play-on-awake could start
    // it with settings the test has not made yet.
    GameObject& object = application.scene().CreateObject(name);
    object.SetActive(false);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.SetStartLifetime(1.0f);
    system.SetStartSpeed(0.0f);
    system.SetShapeRadius(0.0f);
    system.SetShapeAngle(0.0f);
    return system;
  }

  // The second argument is the random seed. Fixing it makes the tests that draw random shapes
  // repeat exactly.
  Application app{std::make_unique<FixedTimeSource>(kParticleFrame), 7};
};

TEST_F(ParticleSystemTest, ARateEmitsSteadilyAndParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem& system = Emitter(app);
  system.SetEmissionRate(10.0f);  // 1.25 particles a frame
  system.gameObject().SetActive(true);
  EXPECT_TRUE(system.isPlaying());
  // After frame n, floor(1.25 n) were emitted; those of the last 8 frames (1 s) live.
  const std::vector<std::pair<int, int>> expected = {{1, 1},  {2, 2},  {3, 3},   {4, 5},  {7, 8},
                                                     {8, 10}, {9, 10}, {16, 10}, {40, 10}};
  int frame = 0;
  for (const auto& [atFrame, count] : expected) {
    // The table holds absolute frame numbers, so each pass runs just the difference: from 4 to 7
    // it runs 3. At frame 9, floor(11.25) = 11 were emitted and the one from frame 1 has died,
    // leaving 10.
    app.RunFrames(atFrame - frame);
    frame = atFrame;
    EXPECT_EQ(system.particleCount(), count) << "frame " << frame;
  }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  // Each call builds its own application from the given seed, so no random state carries over from
  // the fixture or from an earlier call.
  const auto simulate = [this](uint64_t seed) {
    Application run(std::make_unique<FixedTimeSource>(kParticleFrame), seed);
    ParticleSystem& system = Emitter(run);
    system.SetStartLifetime(ValueRange(0.5f, 1.5f));
    system.SetStartSpeed(ValueRange(1.0f, 3.0f));
    system.SetShape(ParticleShape::Sphere);
    system.SetShapeRadius(0.5f);
    system.SetEmissionRate(30.0f);
    system.gameObject().SetActive(true);
    std::vector<int> counts;
    for (int i = 0; i < 24; ++i) {
      run.RunFrame();
      counts.push_back(system.particleCount());
    }
    return std::make_pair(counts, system.particles());
  };
  const auto first = simulate(42);
  const auto again = simulate(42);
  const auto other = simulate(43);
  EXPECT_EQ(first.first, again.first);
  // The loop below indexes both lists with one counter, so differing sizes must end the test here.
  ASSERT_EQ(first.second.size(), again.second.size());
  for (size_t i = 0; i < first.second.size(); ++i) {
    EXPECT_EQ(first.second[i].position, again.second[i].position);
    EXPECT_EQ(first.second[i].lifetime, again.second[i].lifetime);
  }
  // Lifetimes from 0.5 s to 1.5 s at 30 a second: between 15 and 45 alive once settled.
  for (size_t i = 12; i < first.first.size(); ++i) {
    // Index 12 is frame 13, at 1.625 s. That is past the longest lifetime of 1.5 s, so deaths
    // balance emission from there on.
    EXPECT_GE(first.first[i], 15);
    EXPECT_LE(first.first[i], 45);
  }
  // Two equal runs would also come from a system that ignored its seed. A different seed giving a
  // different particle rules that out.
  EXPECT_NE(first.second[0].position, other.second[0].position);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndASingleCycleEndsWithItsLastParticle) {
  ParticleSystem& system = Emitter(app);
  system.SetEmissionRate(0.0f);
  system.SetLoop(false);
  system.SetDuration(1.0f);
  // Particles outlive the 1 s cycle, which opens a span where the system no longer emits but still
  // plays.
  system.SetStartLifetime(2.0f);
  system.SetBursts({{0.0f, 5}, {0.5f, 3}});
  system.gameObject().SetActive(true);
  app.RunFrames(1);
  EXPECT_EQ(system.particleCount(), 5);
  // Frame 4 is 0.5 s, when the second burst is due: 5 + 3 = 8.
  app.RunFrames(3);
  EXPECT_EQ(system.particleCount(), 8);
  EXPECT_TRUE(system.isEmitting());
  app.RunFrames(4);  // 1 s: the cycle is over
  EXPECT_FALSE(system.isEmitting());
  EXPECT_TRUE(system.isPlaying());
  // This reaches frame 17, 16 frames or 2 s after the first burst came out in frame 1. The second
  // burst follows it by frame 20, and losing the last particle turns the system from playing to
  // stopped.
  app.RunFrames(9);  // the first burst reaches its 2 s
  EXPECT_EQ(system.particleCount(), 3);
  app.RunFrames(3);
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_FALSE(system.isPlaying());
  EXPECT_TRUE(system.isStopped());
  // Play starts a fresh cycle with its bursts.
  system.Play();
  app.RunFrames(1);
  EXPECT_EQ(system.particleCount(), 5);
}

TEST_F(ParticleSystemTest, ALoopRepeatsItsBurstsEveryCycle) {
  ParticleSystem& system = Emitter(app);
  system.SetEmissionRate(0.0f);
  system.SetDuration(0.5f);
  // Nothing dies within the 1.5 s of this test, so the count equals the total emitted.
  system.SetStartLifetime(10.0f);
  system.SetBursts({{0.0f, 2}});
  system.gameObject().SetActive(true);
  app.RunFrames(1);
  EXPECT_EQ(system.particleCount(), 2);
  app.RunFrames(3);  // 0.5 s: the second cycle begins with its burst
  EXPECT_EQ(system.particleCount(), 4);
  // Frame 12 is 1.5 s. Bursts came at 0, 0.5, 1 and 1.5 s, so 4 * 2 = 8.
  app.RunFrames(8);
  EXPECT_EQ(system.particleCount(), 8);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesTheParticles) {
  ParticleSystem& system = Emitter(app);
  // 8 a second over 0.125 s is one particle a frame, so counts can be read as frames.
  system.SetEmissionRate(8.0f);
  system.gameObject().SetActive(true);
  app.RunFrames(4);
  EXPECT_EQ(system.particleCount(), 4);
  // A plain Stop ends emission but keeps the living particles. Until they are gone the system is
  // neither playing nor stopped.
  system.Stop();
  EXPECT_FALSE(system.isPlaying());
  EXPECT_FALSE(system.isStopped());
  app.RunFrames(4);
  EXPECT_EQ(system.particleCount(), 4);
  app.RunFrames(4);  // the last one emitted reaches its 1 s
  EXPECT_EQ(system.particleCount(), 0);
  system.Play();
  app.RunFrames(2);
  // The second argument also removes the particles, so the system counts as stopped at once. The
  // first one extends the call to child systems.
  system.Stop(true, true);
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_TRUE(system.isStopped());
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildSystemsUnlessToldNot) {
  ParticleSystem& flash = Emitter(app, "MuzzleFlash");
  flash.SetPlayOnAwake(false);
  flash.SetEmissionRate(8.0f);
  GameObject& sparks = app.scene().CreateObject("Sparks", &flash.transform());
  // This system does not go through Emitter, so its lifetime, speed and shape keep the component's
  // own defaults.
  ParticleSystem& child = sparks.AddComponent<ParticleSystem>();
  child.SetPlayOnAwake(false);
  child.SetEmissionRate(16.0f);
  flash.gameObject().SetActive(true);
  app.RunFrames(2);
  EXPECT_EQ(flash.particleCount() + child.particleCount(), 0);
  flash.Play();
  EXPECT_TRUE(child.isPlaying());
  // Two frames at 8 a second give 2 particles, and at 16 a second they give 4.
  app.RunFrames(2);
  EXPECT_EQ(flash.particleCount(), 2);
  EXPECT_EQ(child.particleCount(), 4);
  flash.Stop(false);
  EXPECT_TRUE(child.isPlaying());
  // Clear reaches the child by default even though the child still plays. Counts cannot be
  // negative, so a sum of 0 means both are empty.
  flash.Clear();
  EXPECT_EQ(flash.particleCount() + child.particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmitAddsParticlesAtOnceUpToTheLimit) {
  ParticleSystem& system = Emitter(app);
  system.SetPlayOnAwake(false);
  system.SetMaxParticles(10);
  system.gameObject().SetActive(true);
  system.Emit(4);
  EXPECT_EQ(system.particleCount(), 4);
  EXPECT_FALSE(system.isPlaying());
  system.Emit(20);
  EXPECT_EQ(system.particleCount(), 10);
  // Emitted between frames, these age by a full step in the very next frame and die in the eighth.
  app.RunFrames(8);  // their 1 s lifetime runs out although the system never played
  EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesFlyFallAndFadeInTheirSimulationSpace) {
  ParticleSystem& system = Emitter(app);
  system.SetPlayOnAwake(false);
  system.SetStartSpeed(2.0f);
  system.SetGravityModifier(1.0f);
  system.SetStartLifetime(2.0f);
  system.SetColorOverLifetime(true);
  system.SetSimulationSpace(ParticleSimulationSpace::World);
  Transform& emitter = system.transform();
  emitter.SetPosition({1.0f, 2.0f, 3.0f});
  emitter.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // +Z to +X
  system.gameObject().SetActive(true);
  system.Emit(1);
  app.RunFrames(8);
  // The reference is last read before the Clear and Emit calls further down change the list. Later
  // checks index it afresh.
  const Particle& particle = system.particles().at(0);
  // Each step adds gravity to the velocity, then moves: the drop after n steps is
  // g * dt^2 * n (n + 1) / 2.
  const float drop = ParticleSystem::kGravity * kParticleFrame * kParticleFrame * 8 * 9 / 2;
  // Over 8 steps the drop is g * 0.015625 * 36 = 0.5625 g, slightly more than the 0.5 g of
  // continuous motion. Comparing with 0.5 g would fail.
  EXPECT_NEAR(particle.position.x, 1.0f + 2.0f * 1.0f, 1e-4f);
  EXPECT_NEAR(particle.position.y, 2.0f - drop, 1e-4f);
  EXPECT_NEAR(particle.position.z, 3.0f, 1e-4f);
  // One second of a 2 s lifetime has passed, so half the opacity is left.
  EXPECT_NEAR(particle.color.a, 0.5f, 1e-5f);
  // A world-space particle stays put when the emitter moves; a local one moves with it.
  emitter.SetPosition({50.0f, 0.0f, 0.0f});
  // Without gravity and speed the new particle does not move by itself, which allows exact
  // comparison of positions.
  system.SetGravityModifier(0.0f);
  system.SetStartSpeed(0.0f);
  system.Clear();
  system.Emit(1);
  app.RunFrames(1);
  EXPECT_EQ(system.particles()[0].position, glm::vec3(50.0f, 0.0f, 0.0f));
  emitter.SetPosition({60.0f, 0.0f, 0.0f});
  app.RunFrames(1);
  EXPECT_EQ(system.particles()[0].position, glm::vec3(50.0f, 0.0f, 0.0f));
  system.SetSimulationSpace(ParticleSimulationSpace::Local);
  system.Clear();
  system.Emit(1);
  app.RunFrames(1);
  // In local space the position is relative to the emitter, so it reads zero although the emitter
  // stands at x = 60.
  EXPECT_EQ(system.particles()[0].position, glm::vec3(0.0f));
}

TEST_F(ParticleSystemTest, ShapesAimAndPlaceTheParticles) {
  ParticleSystem& cone = Emitter(app);
  cone.SetPlayOnAwake(false);
  cone.SetStartSpeed(1.0f);
  cone.SetShapeAngle(30.0f);
  cone.SetShapeRadius(0.5f);
  cone.SetMaxParticles(500);
  cone.gameObject().SetActive(true);
  cone.Emit(300);
  float widest = 0.0f;
  for (const Particle& particle : cone.particles()) {
    // The start speed is 1, so velocity.z is the cosine of the angle to the axis. The clamp keeps
    // rounding just above 1 from turning acos into NaN.
    const float angle = glm::degrees(std::acos(glm::clamp(particle.velocity.z, -1.0f, 1.0f)));
    widest = std::max(widest, angle);
    EXPECT_LE(angle, 30.0f + 1e-3f);
    EXPECT_NEAR(particle.position.z, 0.0f, 1e-6f);
    EXPECT_LE(glm::length(particle.position), 0.5f + 1e-6f);
  }
  // A cone that sent everything straight ahead would pass the upper limits, so some particle has
  // to come near the edge.
  EXPECT_GT(widest, 20.0f);

  ParticleSystem& ball = Emitter(app, "Ball");
  ball.SetPlayOnAwake(false);
  ball.SetShape(ParticleShape::Sphere);
  ball.SetShapeRadius(2.0f);
  ball.SetStartSpeed(1.0f);
  ball.gameObject().SetActive(true);
  ball.Emit(200);
  for (const Particle& particle : ball.particles()) {
    EXPECT_LE(glm::length(particle.position), 2.0f + 1e-5f);
    // Very close to the centre the direction is lost in rounding, and normalize would divide by
    // almost zero. Elsewhere the velocity must point outwards within about 2.6 degrees.
    if (glm::length(particle.position) > 1e-3f) {
      EXPECT_GT(glm::dot(glm::normalize(particle.position), particle.velocity), 0.999f);
    }
  }
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysOnAwakeAgain) {
  ParticleSystem& system = Emitter(app);
  system.SetEmissionRate(8.0f);
  system.gameObject().SetActive(true);
  app.RunFrames(3);
  system.gameObject().SetActive(false);
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_FALSE(system.isPlaying());
  app.RunFrames(3);
  system.gameObject().SetActive(true);
  EXPECT_TRUE(system.isPlaying());
  app.RunFrames(2);
  // Two frames after reactivation there are just 2 particles: neither the earlier ones nor the 3
  // inactive frames add to the count.
  EXPECT_EQ(system.particleCount(), 2);
}

}  // namespace
}  // namespace engine::testing
