#pragma once

#include <functional>

namespace Game::Garage {

// The current weapon, not yet received, taken for a watched rewarded ad ("Receive_" and its
// name): the player state receives it (analytics, flag, weapon save), then `onReceived` runs.
// A refused or failed ad changes nothing.
void ReceiveWeaponForAd(std::function<void()> onReceived);

}  // namespace Game::Garage
