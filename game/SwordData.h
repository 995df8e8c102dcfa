#pragma once

#include <glm/glm.hpp>

#include "engine/core/type_registry.h"

namespace Game {

// How the blade follows the finger. Two points track the pointer on the screen, pixels from its
// centre: the near one (the grip) and the far one (the tip, amplified); the blade sits at the
// near point and points at the far one.
struct SwordData {
  ENGINE_TYPE(SwordData) {
    type.Field("PosZNear", &SwordData::PosZNear)
        .Field("PosZFar", &SwordData::PosZFar)
        .Field("FactorNear", &SwordData::FactorNear)
        .Field("FactorFar", &SwordData::FactorFar)
        .Field("MaxDistance2D", &SwordData::MaxDistance2D)
        .Field("LerpSpeedNear", &SwordData::LerpSpeedNear)
        .Field("LerpSpeedFar", &SwordData::LerpSpeedFar)
        .Field("AngleLerpSpeed", &SwordData::AngleLerpSpeed)
        .Field("SmoothTime", &SwordData::SmoothTime)
        .Field("AngleSmoothTime", &SwordData::AngleSmoothTime)
        .Field("Sensitivity", &SwordData::Sensitivity)
        .Field("SwordOffsetNear", &SwordData::SwordOffsetNear)
        .Field("SwordOffsetFar", &SwordData::SwordOffsetFar)
        .Field("BackToOriginLerpSpeed", &SwordData::BackToOriginLerpSpeed)
        .Field("BackToOriginDelay", &SwordData::BackToOriginDelay)
        .Field("UseLerp", &SwordData::UseLerp)
        .Field("TurnBlade", &SwordData::TurnBlade)
        .Field("RepositionOnInputDown", &SwordData::RepositionOnInputDown)
        .Field("RepositionOnFirstInput", &SwordData::RepositionOnFirstInput)
        .Field("BackToOriginEnabled", &SwordData::BackToOriginEnabled)
        .Field("ColliderEnabledOnStart", &SwordData::ColliderEnabledOnStart)
        .Field("AddSwipe", &SwordData::AddSwipe);
  }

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
  // Kept for authored data; the blade does not read it.
  bool RepositionOnInputDown = false;
  bool RepositionOnFirstInput = true;
  bool BackToOriginEnabled = false;
  bool ColliderEnabledOnStart = true;
  bool AddSwipe = false;
};

}  // namespace Game
