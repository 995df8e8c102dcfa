/*
 * Builds keyframe curves and evaluates them. The constructor and the factories add keys through
 * AddKey, which keeps keys_ sorted with no two at the same time. Evaluate relies on that for its
 * binary search and for a non-zero span between neighbouring keys.
 */
#include "engine/math/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
  for (const Keyframe& key : keys)
    AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // With equal times the second key replaces the first, leaving one key with value v1.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  AnimationCurve curve;
  curve.AddKey(t0, v0, slope, slope);
  curve.AddKey(t1, v1, slope, slope);
  return curve;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  AnimationCurve curve;
  curve.AddKey(t0, v0);
  curve.AddKey(t1, v1);
  return curve;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  AnimationCurve curve;
  curve.AddKey(t0, value);
  curve.AddKey(t1, value);
  return curve;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  // Infinite tangents pass this check because Evaluate reads them as a step.
  if (!std::isfinite(key.time) || !std::isfinite(key.value) || std::isnan(key.inTangent) ||
      std::isnan(key.outTangent)) {
    return -1;
  }
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                   [](const Keyframe& k, float time) { return k.time < time; });
  const int index = static_cast<int>(at - keys_.begin());
  if (at != keys_.end() && at->time == key.time) {
    *at = key;
  } else {
    keys_.insert(at, key);
  }
  return index;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // Written as "not after" so a NaN time lands on the first key instead of between keys.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;

  const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](float t, const Keyframe& k) { return t < k.time; });
  // The early returns leave time strictly inside the key range, so both neighbours exist.
  const Keyframe& a = *(right - 1);
  const Keyframe& b = *right;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Hermite weights over s in 0..1; tangents are multiplied by span because they are slopes per
  // unit of time. Flat keys valued 0 and 10 give 1.5625 at s = 0.25.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * a.outTangent * span + h01 * b.value + h11 * b.inTangent * span;
}

}  // namespace engine
