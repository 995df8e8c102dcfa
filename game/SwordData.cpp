/*
 * Registers the blade's tuning values with the type registry, each under its member's own name.
 * The name and the member pointer are separate arguments, so renaming a member leaves the
 * registered name unchanged until its string is edited too. A field added to the struct stays
 * unknown to the registry until it gets an entry here, and RepositionOnInputDown keeps its entry
 * although the blade ignores it.
 */
#include "game/SwordData.h"

namespace Game {

void SwordData::Reflect(::engine::TypeBuilder<SwordData>& type) {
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

}  // namespace Game
