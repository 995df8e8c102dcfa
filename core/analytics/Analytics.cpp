/*
 * Builds the parameter list of each game event and passes it to the analytics SDK. The typed
 * methods put their values in a fixed order using small helpers, and all of them end in Send,
 * which deals with an absent or failing SDK. The level start and finish events ask for a flush;
 * the others leave sending to the SDK's own buffering. The finish event also reads the level's
 * start time from the game controller, so it must be reported before another level resets that
 * time.
 */
#include "core/analytics/Analytics.h"

#include <exception>
#include <string>
#include <utility>

#include "core/Controllers.h"
#include "core/Platform.h"
#include "engine/core/log.h"
#include "engine/services/analytics_sdk.h"
#include "game/GameController.h"

namespace BaseCore {

namespace {

// Copies the text into a string, so the parameter stays valid after the caller's buffer is gone.
engine::SdkParam Text(std::string key, std::string_view value) {
  return {std::move(key), std::string(value)};
}

engine::SdkParam Number(std::string key, int value) {
  return {std::move(key), value};
}

// The parameters shared by level start and finish, built in one place so both events carry the
// same keys in the same order.
engine::SdkParams LevelParams(std::string_view levelName, int levelNumber, int levelCount,
                              int levelLoop, std::string_view levelType) {
  return {Text("level_name", levelName), Number("level_number", levelNumber),
          Number("level_count", levelCount), Number("level_loop", levelLoop),
          Text("level_type", levelType)};
}

// Whole seconds of game time since the level started, cut toward zero.
int SecondsSinceLevelStart() {
  // With no game controller the start stays 0 and the result is the whole game time so far.
  // Otherwise a start at 12.5 and a time of 47.4 give 34.9, sent as 34.
  double start = 0.0;
  if (Controllers::Game) start = Controllers::Game->StartLevelTime;
  return static_cast<int>(Platform::GameTime() - start);
}

}  // namespace

void Analytics::Send(std::string_view id, engine::SdkParams data, bool flush) {
  engine::AnalyticsSdk* sdk = Platform::AnalyticsSdk();
  if (!sdk) return;
  // Covers the flush as well as the report, so a flush that throws is logged under the event's id
  // even though ReportEvent has already returned.
  try {
    sdk->ReportEvent(id, std::move(data));
    if (flush) sdk->Flush();
  } catch (const std::exception& exception) {
    engine::LogError("Analytics: event \"" + std::string(id) + "\" failed: " + exception.what());
  }
}

void Analytics::LevelStarted(std::string_view levelName, int levelNumber, int levelCount,
                             int levelLoop, std::string_view levelType, std::string_view weapon) {
  engine::SdkParams data = LevelParams(levelName, levelNumber, levelCount, levelLoop, levelType);
  // Appended, so it follows the five shared level parameters.
  data.push_back(Text("level_weapon", weapon));
  Send(LEVEL_START, std::move(data), true);
}

void Analytics::LevelFinished(std::string_view levelName, int levelNumber, int levelCount,
                              int levelLoop, std::string_view levelType, ResultType result,
                              int progress) {
  engine::SdkParams data = LevelParams(levelName, levelNumber, levelCount, levelLoop, levelType);
  data.push_back(Text("result", engine::EnumName(result)));
  // Progress travels as text, unlike the numeric time after it; switching it to Number would
  // change the type the SDK receives.
  data.push_back(Text("progress", std::to_string(progress)));
  data.push_back(Number("time", SecondsSinceLevelStart()));
  Send(LEVEL_FINISH, std::move(data), true);
}

void Analytics::WeaponsUpgraded(WeaponType weapon, int levelWeapon, int levelNumber, int coins) {
  Send(WEAPONS_UP,
       {Text("weapon", engine::EnumName(weapon)), Number("level_weapon", levelWeapon + 1),
        Number("level_number", levelNumber), Number("coins", coins)},
       false);
}

void Analytics::WeaponsParamUpgraded(WeaponType weapon, int levelWeapon, ParamType paramType,
                                     int levelParam, int levelNumber, int coins) {
  // Only the weapon level is shifted by one. With levelWeapon 0 and levelParam 0 the event carries
  // 1 and 0.
  Send(WEAPONS_PARAM_UP,
       {Text("weapon", engine::EnumName(weapon)), Number("level_weapon", levelWeapon + 1),
        Text("param", engine::EnumName(paramType)), Number("level_param", levelParam),
        Number("level_number", levelNumber), Number("coins", coins)},
       false);
}

void Analytics::VideoAds(VideoAdsType adsType, std::string_view placement, bool isInterstitial,
                         std::string_view result) {
  const engine::AnalyticsSdk* sdk = Platform::AnalyticsSdk();
  // A missing SDK counts as offline here, though Send then drops the event anyway.
  engine::SdkParams data = {Text("ad_type", isInterstitial ? "interstitial" : "rewarded"),
                            Text("placement", placement), Text("result", result),
                            Number("connection", sdk && sdk->isNetworkReachable() ? 1 : 0)};
  // There is no default, so a new ad stage needs its own case here; without one, nothing would be
  // sent for it.
  switch (adsType) {
    case VideoAdsType::Available:
      Send(VIDEO_ADS_AVAILABLE, std::move(data), false);
      return;
    case VideoAdsType::Started:
      Send(VIDEO_ADS_STARTED, std::move(data), false);
      return;
    case VideoAdsType::Watched:
      Send(VIDEO_ADS_WATCH, std::move(data), false);
      return;
  }
}

// Sends the rates as given; FpsAnalytics has already turned them into bands.
void Analytics::FpsLevel(std::string_view levelName, int levelNumber, int minFps, int averageFps,
                         int maxFps) {
  Send(FPS_LEVEL,
       {Text("level_name", levelName), Number("level_number", levelNumber),
        Number("min_fps", minFps), Number("average_fps", averageFps), Number("max_fps", maxFps)},
       false);
}

}  // namespace BaseCore
