#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/type_registry.h"

namespace engine {

// How the stand-in ad network behaves, authored in assets/services/ads.json. Times are seconds
// of real time.
struct AdSimulationSettings {
  ENGINE_TYPE(AdSimulationSettings);

  float initializeLatency = 0.2f;      // from initialising to the completion
  float loadLatency = 1.0f;            // from a load request to loaded or load failed
  float fillRate = 1.0f;               // chance (0..1) that a load gets an ad
  std::vector<int> failureCodes{204};  // a failed load's error code, one picked at random
  float watchTime = 5.0f;  // a shown ad counts as watched after this long (headless: closes)
  float revenuePerImpression = 0.001f;
  int seedOffset = 0;  // added to the seed, to try other fill sequences
};
ENGINE_REGISTER(AdSimulationSettings)

// The path of the authored settings under the assets folder.
inline constexpr const char* kAdSettingsAsset = "services/ads.json";

// Reads the settings from a JSON file; members left out keep their defaults. A malformed file
// or a bad value gives an error naming the file and the member.
Result<AdSimulationSettings> LoadAdSimulationSettings(const std::filesystem::path& file);

}  // namespace engine
