/*
 * Checks authored clips, samples their keys at a clip time and works out which events a playback
 * step passes. Positions are counted in passes of the clip: ClipTimeAt turns one into seconds, and
 * the two samplers find the surrounding keys through Bracket and interpolate. ClipCursor::Advance
 * uses the same pass count to collect events. Sampling relies on keys in time order, which
 * ValidateClip reports on but does not correct.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

template <class Key>
void CheckKeyOrder(const std::vector<Key>& keys, const std::string& where,
                   std::vector<std::string>& problems) {
  // Equal times pass. The reported index is that of the later key: times 0, 2, 1 give a problem at
  // index 2.
  for (size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].time < keys[i - 1].time)
      problems.push_back(where + "/" + std::to_string(i) + "/time: keys must be in time order");
  }
}

// The pair of keys around `time` and the fraction between them.
template <class Key>
std::pair<size_t, float> Bracket(const std::vector<Key>& keys, float time) {
  // Finds the first key later than the time, so a key exactly at the time becomes the left one.
  // With keys at 0, 1 and 3, time 2 gives index 1 and fraction 0.5.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Key& key) { return t < key.time; });
  size_t next = static_cast<size_t>(after - keys.begin());
  if (next == 0) return {0, 0.0f};
  if (next == keys.size()) return {keys.size() - 1, 0.0f};
  const Key& a = keys[next - 1];
  const Key& b = keys[next];
  const float span = b.time - a.time;
  return {next - 1, span > 0.0f ? (time - a.time) / span : 1.0f};
}

}  // namespace

std::vector<std::string> ValidateClip(const AnimationClip& clip, const std::string& where) {
  std::vector<std::string> problems;
  // The negated comparison reports NaN too.
  if (!(clip.length > 0.0f))
    problems.push_back(where + "/length: a clip needs a length above zero seconds");
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const AnimationEvent& event = clip.events[i];
    const std::string at = where + "/events/" + std::to_string(i);
    if (event.operation.empty()) problems.push_back(at + "/operation: an event names an operation");
    if (event.time < 0.0f || event.time > clip.length)
      problems.push_back(at + "/time: outside the clip (0 to " + std::to_string(clip.length) + ")");
  }
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    const ChildCurve& curve = clip.curves[i];
    const std::string at = where + "/curves/" + std::to_string(i);
    CheckKeyOrder(curve.position, at + "/position", problems);
    CheckKeyOrder(curve.rotation, at + "/rotation", problems);
    CheckKeyOrder(curve.scale, at + "/scale", problems);
  }
  return problems;
}

float ClipTimeAt(const AnimationClip& clip, double normalizedTime) {
  // Subtracting the floor also wraps negative positions: -0.25 becomes 0.75. In a looping clip of
  // 2 seconds, 2.25 passes give 0.5 seconds, and exactly 1 pass gives 0, the start.
  double within = clip.loop ? normalizedTime - std::floor(normalizedTime) : normalizedTime;
  within = std::clamp(within, 0.0, 1.0);
  return static_cast<float>(within * clip.length);
}

glm::vec3 SampleVectorKeys(const std::vector<VectorKey>& keys, float time) {
  if (keys.empty()) return glm::vec3(0.0f);
  auto [index, t] = Bracket(keys, time);
  // At the last key there is no index + 1 to read; Bracket returns fraction 0 there, and this
  // return keeps the access in range.
  if (t == 0.0f) return keys[index].value;
  return glm::mix(keys[index].value, keys[index + 1].value, t);
}

glm::quat SampleRotationKeys(const std::vector<RotationKey>& keys, float time) {
  if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  auto [index, t] = Bracket(keys, time);
  if (t == 0.0f) return keys[index].value;
  return glm::normalize(glm::slerp(keys[index].value, keys[index + 1].value, t));
}

void ClipCursor::Advance(const AnimationClip& clip, double passes,
                         std::vector<const AnimationEvent*>& passed) {
  passed.clear();
  const double from = time_;
  const double to = time_ + std::max(passes, 0.0);
  const bool includeFrom = startPending_;
  time_ = to;
  // Cleared before the early return, so an advance uses up the pending start even when the clip
  // has no events.
  startPending_ = false;
  if (clip.events.empty() || !(clip.length > 0.0f)) return;

  // Each event sits at fraction f of a pass; pass k puts it at k + f on the playback line.
  std::vector<std::pair<double, const AnimationEvent*>> crossings;
  const double firstPass = clip.loop ? std::floor(from) : 0.0;
  const double lastPass = clip.loop ? std::floor(to) : 0.0;
  // A looping step from 0.9 to 2.2 looks at passes 0, 1 and 2: an event at fraction 0.1 is reached
  // at 1.1 and 2.1, one at 0.5 only at 1.5.
  for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
    for (const AnimationEvent& event : clip.events) {
      const double at = pass + std::clamp(static_cast<double>(event.time / clip.length), 0.0, 1.0);
      // The start of the range is left out because the previous advance already covered it, except
      // on the first advance after Start.
      const bool reached = at > from || (includeFrom && at == from);
      if (reached && at <= to) crossings.emplace_back(at, &event);
    }
  }
  // Within a pass the events come in list order, which need not be time order; the stable sort
  // keeps that list order for events at the same moment.
  std::stable_sort(crossings.begin(), crossings.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& crossing : crossings)
    passed.push_back(crossing.second);
}

}  // namespace engine

namespace engine {

void VectorKey::Reflect(::engine::TypeBuilder<VectorKey>& type) {
  type.Field("time", &VectorKey::time).Field("value", &VectorKey::value);
}

}  // namespace engine

namespace engine {

void RotationKey::Reflect(::engine::TypeBuilder<RotationKey>& type) {
  type.Field("time", &RotationKey::time).Field("value", &RotationKey::value);
}

}  // namespace engine

namespace engine {

void ChildCurve::Reflect(::engine::TypeBuilder<ChildCurve>& type) {
  type.Field("path", &ChildCurve::path)
      .Field("position", &ChildCurve::position)
      .Field("rotation", &ChildCurve::rotation)
      .Field("scale", &ChildCurve::scale);
}

}  // namespace engine

namespace engine {

void AnimationEvent::Reflect(::engine::TypeBuilder<AnimationEvent>& type) {
  type.Field("time", &AnimationEvent::time)
      .Field("operation", &AnimationEvent::operation)
      .Field("intArg", &AnimationEvent::intArg)
      .Field("floatArg", &AnimationEvent::floatArg)
      .Field("stringArg", &AnimationEvent::stringArg);
}

}  // namespace engine

namespace engine {

void AnimationClip::Reflect(::engine::TypeBuilder<AnimationClip>& type) {
  type.Field("name", &AnimationClip::name)
      .Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("events", &AnimationClip::events)
      .Field("curves", &AnimationClip::curves);
}

}  // namespace engine
