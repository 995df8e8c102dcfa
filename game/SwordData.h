#pragma once

#include <glm/glm.hpp>

#include "engine/core/type_registry.h"

namespace Game {

// How the blade follows the finger. Two points track the pointer on the screen, pixels from its
// centre: the near one (the grip) and the far one (the tip, amplified); the blade sits at the
// near point and points at the far one.
struct SwordData {
  ENGINE_TYPE(SwordData);

  // Depths in front of the camera, world units.
  float PosZNear = 2.0f;
  float PosZFar = 4.0f;
  // Multipliers of the pointer movement and of the radius limit.
  float FactorNear = 1.0f;
  float FactorFar = 2.0f;
  // Radius limit of a point around the screen centre, pixels, times the point's factor.
  float MaxDistance2D = 500.0f;
  float LerpSpeedNear = 10.0f;
  float LerpSpeedFar = 10.0f;
  float AngleLerpSpeed = 10.0f;
  // Seconds, when not UseLerp.
  float SmoothTime = 0.1f;
  float AngleSmoothTime = 0.1f;
  float Sensitivity = 1.0f;
  glm::vec3 SwordOffsetNear{0.0f};
  glm::vec3 SwordOffsetFar{0.0f};
  float BackToOriginLerpSpeed = 10.0f;
  // Seconds after release during which the last movement keeps being applied.
  float BackToOriginDelay = 0.0f;
  bool UseLerp = false;
  bool TurnBlade = false;
  // Put the blade under the finger at every press, or only at the very first one.
  bool RepositionOnInputDown = false;
  bool RepositionOnFirstInput = true;
  bool BackToOriginEnabled = false;
  bool ColliderEnabledOnStart = true;
  bool AddSwipe = false;
};

}  // namespace Game
