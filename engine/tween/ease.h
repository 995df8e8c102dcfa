#pragma once

#include "engine/core/enum_table.h"

namespace engine {

// How a tween's progress (0 at its start, 1 at its end) maps to the share of the change applied.
// Every ease maps 0 to 0 and 1 to 1 (the Flash eases with an even flash count end at 0); the
// Back and Elastic eases pass beyond 1 on the way.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};
ENGINE_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
            InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo,
            OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic,
            OutElastic, InOutElastic, InBounce, OutBounce, InOutBounce, Flash, InFlash, OutFlash,
            InOutFlash)

inline constexpr float kDefaultOvershoot = 1.70158f;

// The knobs of the shaped eases; every other ease ignores them.
struct EaseShape {
  float overshoot = kDefaultOvershoot;  // Back: how far it swings past the ends
  float amplitude = 1.0f;               // Elastic: height of the swings (below 1 counts as 1)
  float period = 0.3f;                  // Elastic: length of one swing, in units of progress
  int flashes = 1;                      // Flash: times the value runs between the ends
};

float EvaluateEase(Ease ease, float t, const EaseShape& shape = {});

// The share of a punch's vector applied at progress t: `vibrato` full swings that die away
// linearly and are back at exactly 0 at both ends. Swings to the far side are scaled by
// `elasticity` (0: the value only moves toward the punch and back; 1: it swings equally far past
// the start).
float PunchWave(float t, int vibrato, float elasticity);

}  // namespace engine
