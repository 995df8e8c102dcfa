#pragma once

#include <string>
#include <string_view>

#include "core/Enums.h"
#include "engine/services/sdk_params.h"

namespace BaseCore {

// The one door to the analytics SDK. Event names and parameter keys are what the dashboards
// read, so they never change; parameters travel in the order they are added, enumerations as
// their value names. Analytics never interrupts play: without an SDK, or when the SDK fails,
// nothing reaches the caller but a line in the engine's log.
class Analytics {
 public:
  Analytics() = delete;

  static constexpr std::string_view LEVEL_START = "level_start";
  static constexpr std::string_view LEVEL_FINISH = "level_finish";
  static constexpr std::string_view WEAPONS_UP = "weapons_up";
  static constexpr std::string_view WEAPONS_PARAM_UP = "weapons_param_up";
  static constexpr std::string_view VIDEO_ADS_AVAILABLE = "video_ads_available";
  static constexpr std::string_view VIDEO_ADS_STARTED = "video_ads_started";
  static constexpr std::string_view VIDEO_ADS_WATCH = "video_ads_watch";
  static constexpr std::string_view FPS_LEVEL = "fps_level";

  // Reports the event; with `flush` the SDK sends its buffer at once.
  static void Send(std::string_view id, engine::SdkParams data, bool flush);

  static void LevelStarted(std::string_view levelName, int levelNumber, int levelCount,
                           int levelLoop, std::string_view levelType, std::string_view weapon);
  // "time" is the whole seconds of game time since the game controller started the level.
  static void LevelFinished(std::string_view levelName, int levelNumber, int levelCount,
                            int levelLoop, std::string_view levelType, ResultType result,
                            int progress);
  // The weapon level is sent one-based.
  static void WeaponsUpgraded(WeaponType weapon, int levelWeapon, int levelNumber, int coins);
  static void WeaponsParamUpgraded(WeaponType weapon, int levelWeapon, ParamType paramType,
                                   int levelParam, int levelNumber, int coins);
  // The event follows the stage of the ad; "connection" tells whether the device is online.
  static void VideoAds(VideoAdsType adsType, std::string_view placement, bool isInterstitial,
                       std::string_view result);
  static void FpsLevel(std::string_view levelName, int levelNumber, int minFps, int averageFps,
                       int maxFps);
};

}  // namespace BaseCore
