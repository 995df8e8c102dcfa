/*
 * Shared ground for the physics tests: a fixture that owns a whole application, and a component
 * that records contact messages as text. Tests build objects through the fixture's helpers,
 * advance time with Frames, then query the world or read the log. The application uses a fixed
 * time source, so a run does not depend on the clock. GoogleTest creates a new fixture object for
 * each test, so objects do not carry over from one scene to the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

// The angle in degrees that turns `a` into `b`.
inline float AngleBetween(glm::quat a, glm::quat b) {
  // The inverse of a times b is the rotation still missing from a: 10 and 40 degrees about one
  // axis give 30. Normalizing keeps rounding from pushing w out of the range the angle is computed
  // from. The result runs from 0 to 360, and the sign of a quaternion matters: b and -b give x and
  // 360 - x.
  return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

// Writes down every contact message its object hears, as "<Kind> <other object's name>".
class ContactLog : public engine::Component {
  ENGINE_TYPE(ContactLog) {}

  void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", other); }
  void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const engine::Collision& collision) override {
    Note("CollisionEnter", *collision.collider);
    // Only Enter keeps the full collision data; Stay and Exit leave just their line of text.
    collisions.push_back(collision);
  }
  void OnCollisionStay(const engine::Collision& collision) override {
    Note("CollisionStay", *collision.collider);
  }
  void OnCollisionExit(const engine::Collision& collision) override {
    Note("CollisionExit", *collision.collider);
  }

  // Compares whole lines, so the caller passes kind and name together, such as "TriggerEnter
  // Player".
  int Count(const std::string& event) const {
    int count = 0;
    for (const std::string& line : events)
      if (line == event) ++count;
    return count;
  }
  // Events that are not Stay, in order.
  std::vector<std::string> Changes() const {
    // The filter looks for "Stay" anywhere in the line, so object names in these tests must not
    // contain that word.
    std::vector<std::string> changes;
    for (const std::string& line : events)
      if (line.find("Stay") == std::string::npos) changes.push_back(line);
    return changes;
  }

  std::vector<std::string> events;
  std::vector<engine::Collision> collisions;
  // Also gets every line, and outlives the component.
  std::shared_ptr<std::vector<std::string>> mirror;

 private:
  // The name is written out as text at once, so the log stays readable after the other object is
  // gone or renamed.
  void Note(const char* kind, engine::Collider& other) {
    events.push_back(std::string(kind) + " " + other.gameObject().name());
    if (mirror) mirror->push_back(events.back());
  }
};
ENGINE_REGISTER(ContactLog)

// A small world stepped at 0.02 s, one physics step per frame.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : app_(std::make_unique<engine::FixedTimeSource>(0.02f)) {}

  engine::Scene& scene() { return app_.scene(); }
  engine::PhysicsWorld& world() { return scene().GetSystem<engine::PhysicsWorld>(); }
  void Frames(int count) { app_.RunFrames(count); }

  // A static ground box whose top is at y = 0.
  engine::GameObject& Ground(float halfSize = 20.0f) {
    engine::GameObject& ground = scene().CreateObject("Ground");
    ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    // SetSize takes full edge lengths, hence the doubling: the default makes a 40 x 1 x 40 slab
    // centred half a unit below zero.
    ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(2 * halfSize, 1.0f, 2 * halfSize));
    return ground;
  }
  engine::GameObject& Box(const std::string& name, glm::vec3 position,
                          glm::vec3 size = glm::vec3(1.0f)) {
    // Without a rigidbody the box stands still, unless a test parents it to a body, whose shape it
    // then joins.
    engine::GameObject& box = scene().CreateObject(name);
    box.transform().SetPosition(position);
    box.AddComponent<engine::BoxCollider>().SetSize(size);
    return box;
  }
  engine::GameObject& Body(const std::string& name, glm::vec3 position,
                           glm::vec3 size = glm::vec3(1.0f), float mass = 1.0f) {
    engine::GameObject& box = Box(name, position, size);
    box.AddComponent<engine::Rigidbody>().SetMass(mass);
    return box;
  }
  engine::GameObject& Ball(const std::string& name, glm::vec3 position, float radius = 0.5f) {
    engine::GameObject& ball = scene().CreateObject(name);
    ball.transform().SetPosition(position);
    ball.AddComponent<engine::SphereCollider>().SetRadius(radius);
    // The mass is left at the rigidbody's default, unlike Body, which sets it.
    ball.AddComponent<engine::Rigidbody>();
    return ball;
  }
  static engine::Rigidbody& BodyOf(engine::GameObject& object) {
    // The object must have a rigidbody of its own, because the pointer is followed unchecked.
    return *object.GetComponent<engine::Rigidbody>();
  }

  engine::Application app_;
};

}  // namespace physics_test
