#pragma once

#include <vector>

namespace engine {

// One key of an authored curve. The tangents are slopes (value per unit of time) on each side
// of the key; an infinite tangent holds the value until the next key.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// A designer-authored curve of value over time, as used for bounces, fades and other
// hand-shaped timings. Between two keys the value follows a cubic Hermite spline; before the
// first key and after the last the value holds. Keys are kept sorted by time.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys may come in any order; a later key replaces an earlier one at the same time.
  explicit AnimationCurve(const std::vector<Keyframe>& keys);

  // A straight ramp from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat at both ends, so the change starts and ends softly.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  // 0 for a curve without keys.
  float Evaluate(float time) const;

  // Inserts the key in time order and returns its index. A key already at that time is
  // replaced. A key with a non-finite time or value, or a NaN tangent, is refused with -1.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value, float inTangent = 0.0f, float outTangent = 0.0f) {
    return AddKey(Keyframe{time, value, inTangent, outTangent});
  }

  const std::vector<Keyframe>& keys() const { return keys_; }
  // Both are 0 for a curve without keys.
  float LastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  float LastKeyValue() const { return keys_.empty() ? 0.0f : keys_.back().value; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
