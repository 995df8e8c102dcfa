#include "game/AchievementCounter.h"

#include "helpers/Utils.h"

namespace Game {

using BaseCore::AchievementType;

void AchievementCounter::IncreaseCounter(AchievementType achievementType, float price) {
  const int coins = EngineHelpers::Utils::RoundToInt(price);
  switch (achievementType) {
    case AchievementType::CriticalHitInHead:
      ++headShot;
      coinCounterHeadShot += coins;
      break;
    case AchievementType::CriticalHitInBody:
      ++bodyBlast;
      coinCounterBodyShot += coins;
      break;
    case AchievementType::CriticalHitInRightLeg:
    case AchievementType::CriticalHitInLeftLeg:
      ++legShot;
      coinCounterLegShot += coins;
      break;
    case AchievementType::CriticalHitInRightArm:
    case AchievementType::CriticalHitInLeftArm:
      ++armShot;
      coinCounterArmShot += coins;
      break;
    default:
      break;
  }
}

void AchievementCounter::ResetCounter() {
  *this = AchievementCounter{};
}

}  // namespace Game
