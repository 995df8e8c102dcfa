/*
 * Sorts critical hits into four body regions and keeps a hit count and a coin sum for each, which
 * grow together. Left and right limbs share a region.
 */
#include "game/AchievementCounter.h"

#include "helpers/Utils.h"

namespace Game {

using BaseCore::AchievementType;

void AchievementCounter::IncreaseCounter(AchievementType achievementType, float price) {
  // Rounding happens per hit, before the sum: two hits at 2.4 add 2 coins each and make 4, while
  // 4.8 rounded once would make 5.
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
    // Other types change neither a count nor a sum.
    default:
      break;
  }
}

// Assigning a fresh value also covers fields added later, as long as they have initialisers.
void AchievementCounter::ResetCounter() {
  *this = AchievementCounter{};
}

}  // namespace Game

namespace Game {

// Every count and sum is registered here, so a new one needs its own entry.
void AchievementCounter::Reflect(::engine::TypeBuilder<AchievementCounter>& type) {
  type.Field("headShot", &AchievementCounter::headShot)
      .Field("bodyBlast", &AchievementCounter::bodyBlast)
      .Field("armShot", &AchievementCounter::armShot)
      .Field("legShot", &AchievementCounter::legShot)
      .Field("coinCounterHeadShot", &AchievementCounter::coinCounterHeadShot)
      .Field("coinCounterBodyShot", &AchievementCounter::coinCounterBodyShot)
      .Field("coinCounterArmShot", &AchievementCounter::coinCounterArmShot)
      .Field("coinCounterLegShot", &AchievementCounter::coinCounterLegShot);
}

}  // namespace Game
