/*
 * Turns a tween's progress into the share of its change to apply, with no state kept between
 * calls. EvaluateEase clamps the progress, hands the flash eases to Flash and splits the others
 * into a Family and a Side by index arithmetic on the enumeration. Shaped then builds all three
 * sides from the single curve that In gives for the family. PunchWave stands apart: it starts and
 * ends at 0 instead of leading from 0 to 1.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness that meet at 1. As kD squared is kN, the first reaches 1 at t
// = 1/kD; there the second gives 0.25 + 0.75 = 1 as well.
float OutBounce(float t) {
  constexpr float kN = 7.5625f;
  constexpr float kD = 2.75f;
  if (t < 1.0f / kD) return kN * t * t;
  if (t < 2.0f / kD) {
    t -= 1.5f / kD;
    return kN * t * t + 0.75f;
  }
  if (t < 2.5f / kD) {
    t -= 2.25f / kD;
    return kN * t * t + 0.9375f;
  }
  t -= 2.625f / kD;
  return kN * t * t + 0.984375f;
}

// A sine around 1 whose swing halves every 0.1 of progress. The shift makes it start at 0:
// amplitude 2 gives a shift of period/12, a sine of -0.5 and 2 * -0.5 + 1 = 0. An amplitude below
// 1 would put asin outside its domain.
float OutElastic(float t, const EaseShape& shape) {
  const float period = shape.period > 0.0f ? shape.period : 0.3f;
  float amplitude = shape.amplitude;
  float shift = period / 4.0f;
  if (amplitude < 1.0f) {
    amplitude = 1.0f;
  } else {
    shift = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
  }
  return amplitude * std::exp2(-10.0f * t) * std::sin((t - shift) * 2.0f * kPi / period) + 1.0f;
}

enum class Family { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Side { In, Out, InOut };

// The ease-in form of each family; the out and in-out forms are its mirror images.
float In(Family family, float t, const EaseShape& shape) {
  switch (family) {
    case Family::Linear:
      return t;
    case Family::Sine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Family::Quad:
      return t * t;
    case Family::Cubic:
      return t * t * t;
    case Family::Quart:
      return t * t * t * t;
    case Family::Quint:
      return t * t * t * t * t;
    case Family::Expo:
      // The formula alone would give 2^-10 at 0, not 0.
      return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Family::Circ:
      return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Family::Back:
      return (shape.overshoot + 1.0f) * t * t * t - shape.overshoot * t * t;
    case Family::Elastic:
      return 1.0f - OutElastic(1.0f - t, shape);
    case Family::Bounce:
      return 1.0f - OutBounce(1.0f - t);
  }
  return t;
}

// With Quad at t = 0.75, Out gives 1 - 0.0625 = 0.9375 and InOut gives 1 - 0.25 / 2 = 0.875.
float Shaped(Family family, Side side, float t, const EaseShape& shape) {
  switch (side) {
    case Side::In:
      return In(family, t, shape);
    case Side::Out:
      return 1.0f - In(family, 1.0f - t, shape);
    case Side::InOut:
      return t < 0.5f ? In(family, 2.0f * t, shape) / 2.0f
                      : 1.0f - In(family, 2.0f - 2.0f * t, shape) / 2.0f;
  }
  return t;
}

// Runs between the ends `flashes` times, each run shaped like the quadratic ease of its side.
float Flash(Side side, bool plain, float t, int flashes) {
  const int count = std::max(1, flashes);
  const float x = t * static_cast<float>(count);
  // At t = 1, x equals count; the cap keeps it in the last run with u = 1. With two flashes that
  // is run 1, which is mirrored and ends at 0.
  const int run = std::min(static_cast<int>(x), count - 1);
  const float u = x - static_cast<float>(run);
  const float shaped = plain ? u : Shaped(Family::Quad, side, u, EaseShape{});
  return run % 2 == 0 ? shaped : 1.0f - shaped;
}

}  // namespace

float EvaluateEase(Ease ease, float t, const EaseShape& shape) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Flash eases leave before the exact ends below, because an even count must end at 0.
  switch (ease) {
    case Ease::Flash:
      return Flash(Side::In, true, t, shape.flashes);
    case Ease::InFlash:
      return Flash(Side::In, false, t, shape.flashes);
    case Ease::OutFlash:
      return Flash(Side::Out, false, t, shape.flashes);
    case Ease::InOutFlash:
      return Flash(Side::InOut, false, t, shape.flashes);
    default:
      break;
  }
  // Exact ends, whatever rounding the formulas leave there.
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  if (ease == Ease::Linear) return t;
  // The enumeration lists each family as In, Out, InOut, in the order of `Family`.
  static_assert(static_cast<int>(Ease::InOutBounce) - static_cast<int>(Ease::InSine) == 29);
  static_assert(static_cast<int>(Ease::InBack) - static_cast<int>(Ease::InSine) ==
                3 * (static_cast<int>(Family::Back) - static_cast<int>(Family::Sine)));
  // OutBack has index 22: 22 / 3 = 7 steps from Sine is Back, and 22 % 3 = 1 is Out. Linear would
  // give -1, so it has returned already.
  const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
  const auto family = static_cast<Family>(static_cast<int>(Family::Sine) + index / 3);
  return Shaped(family, static_cast<Side>(index % 3), t, shape);
}

float PunchWave(float t, int vibrato, float elasticity) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  const float swings = static_cast<float>(std::max(1, vibrato));
  float wave = std::sin(2.0f * kPi * swings * t);
  // With one swing and elasticity 0.5, t = 0.75 gives -1 * 0.5 * 0.25 = -0.125.
  if (wave < 0.0f) wave *= std::clamp(elasticity, 0.0f, 1.0f);
  return wave * (1.0f - t);
}

}  // namespace engine
