/*
 * Ties a rewarded ad to the player state's current weapon. Once the ad is rewarded, the player
 * state receives its weapons before the caller's continuation runs, so the continuation already
 * sees the new state.
 */
#include "game/garage/ReceiveWeaponForAd.h"

#include <utility>

#include "core/App.h"
#include "core/PlayerState.h"
#include "core/ads/AdPlacements.h"
#include "game/weapon/WeaponPresets.h"

namespace Game::Garage {

using BaseCore::App;

void ReceiveWeaponForAd(std::function<void()> onReceived) {
  const Weapon::WeaponPresets* weapon = App::PlayerState()->Weapon();
  // With no current weapon, no ad is requested and onReceived is not run.
  if (!weapon) return;
  App::ShowRewardedAd(BaseCore::Ads::AdPlacements::ReceiveWeapon(weapon->nameWeapon),
                      [onReceived = std::move(onReceived)](bool rewarded) {
                        if (!rewarded) return;
                        App::PlayerState()->ReceiveWeapons();
                        if (onReceived) onReceived();
                      });
}

}  // namespace Game::Garage
