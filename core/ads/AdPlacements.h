#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace BaseCore::Ads {

// Where in the game an ad is asked for, as the dashboards know the placements.
class AdPlacements {
 public:
  AdPlacements() = delete;

  // Interstitial on the way back to the main screen after a won level.
  static constexpr std::string_view LevelComplete = "level_complete";
  // Rewarded: the melee bonus level button.
  static constexpr std::string_view GetLevelMeleeCombat = "Button_GetLevelMeleeCombat";
  // Rewarded: the extra coins button of the win screen.
  static constexpr std::string_view GetMoney = "button_get_money";
  // Rewarded: a free parameter upgrade in the garage.
  static constexpr std::string_view RewardParameter = "button_reward_parameter";

  // Rewarded: receiving a new weapon, "Receive_" followed by its name in lower case.
  static std::string ReceiveWeapon(std::string_view nameWeapon) {
    std::string placement = "Receive_";
    for (char c : nameWeapon)
      placement += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return placement;
  }
};

}  // namespace BaseCore::Ads
