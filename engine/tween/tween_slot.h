#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/inline_function.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Transform;

namespace tween_detail {

inline constexpr uint32_t kNoSlot = UINT32_MAX;

enum class SlotKind : uint8_t { Free, Tweener, Call, Sequence };

// What a tweener writes. Vector values travel in a glm::vec4 whatever their size.
enum class Property : uint8_t {
  Custom,         // getter and setter of 1 to 4 channels
  CustomAlpha,    // colour getter and setter; only the alpha channel moves
  Position,       // world position
  LocalPosition,  // local position
  LocalScale,
  Rotation,       // world rotation, the shortest way
  LocalRotation,  // local rotation, the shortest way
  EulerBy,        // world Euler degrees added to the start; full turns are kept
  LocalEulerBy,   // local Euler degrees added to the start
  PunchPosition,  // local position shaken around its start
  PunchScale,     // local scale shaken around its start
  PunchRotation,  // local rotation shaken around its start (Euler degrees)
};

// One tweener, delayed call or sequence. Slots live in a StablePool and are recycled: the
// generation changes each time a slot's tween ends, so old handles stop matching.
struct Slot {
  // What every frame's step reads comes first, so a step touches few cache lines.
  uint32_t generation = 1;
  SlotKind kind = SlotKind::Free;
  Property property = Property::Custom;
  bool killed = false;      // ended; waiting to be released once no walk is running
  bool completing = false;  // its completion is running; it no longer counts as running
  bool started = false;     // delay over, start values captured
  bool playing = true;
  bool realTime = false;
  bool relative = false;
  bool from = false;
  bool useCurve = false;
  uint8_t phase = 0;  // inside a sequence: 0 before its span, 1 inside, 2 done

  float delay = 0.0f;
  float duration = 0.0f;  // of one loop
  float timeScale = 1.0f;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  int completedLoops = 0;
  double waited = 0.0;   // delay time used up
  double elapsed = 0.0;  // time played since the start

  Ease ease = Ease::OutQuad;
  EaseShape shape;

  // Sequence tree: a sequence's children, ordered by their start time `at`.
  uint32_t parent = kNoSlot;
  uint32_t firstChild = kNoSlot;
  uint32_t lastChild = kNoSlot;
  uint32_t next = kNoSlot;
  uint32_t prev = kNoSlot;
  uint32_t nextFree = kNoSlot;  // free list, then pending-release list
  double at = 0.0;
  double lastAppendAt = 0.0;  // where a Join puts the next child

  // The watched target; the tween ends silently once it is freed or being destroyed.
  Object* target = nullptr;
  std::weak_ptr<void> targetLife;
  const GameObject* targetObject = nullptr;
  const Component* targetComponent = nullptr;
  Transform* transform = nullptr;

  glm::vec4 given{0.0f};  // the end value, change or punch as the caller gave it
  glm::vec4 start{0.0f};
  glm::vec4 end{0.0f};
  int vibrato = 10;
  float elasticity = 1.0f;
  InlineFunction<void(const glm::vec4&)> set;
  TweenCallback onUpdate;

  InlineFunction<glm::vec4()> get;
  glm::quat givenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};
  TweenCallback action;  // what a delayed call or a sequence callback does
  TweenCallback onStart;
  TweenCallback onStepComplete;
  TweenCallback onComplete;
  TweenCallback onKill;
  AnimationCurve curve;  // kept across reuse so a copied curve reuses the key storage
};

// Elements that never move once created, so references held across callbacks stay valid
// while the pool grows.
template <class T, uint32_t kBlock = 64>
class StablePool {
 public:
  T& operator[](uint32_t index) { return blocks_[index / kBlock][index % kBlock]; }
  const T& operator[](uint32_t index) const { return blocks_[index / kBlock][index % kBlock]; }
  uint32_t size() const { return size_; }
  uint32_t Add() {
    if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<T[]>(kBlock));
    return size_++;
  }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  uint32_t size_ = 0;
};

// Tweener values: capturing the start when the tween starts, writing the value of a loop and a
// progress, and the total length with loops.
void CaptureStart(Slot& slot);
void ApplyTweener(Slot& slot, int loop, float progress);
// One loop's length times the loop count (endless counts once); plus the delay.
double Span(const Slot& slot);
// Where `elapsed` seconds after the start falls: the loop and the progress in it, and whether
// the last loop is over.
struct Position {
  int loop = 0;
  float progress = 0.0f;
  double time = 0.0;  // seconds into the loop
  bool finished = false;
};
Position Locate(const Slot& slot, double elapsed);
float EasedProgress(const Slot& slot, float progress);

}  // namespace tween_detail
}  // namespace engine
