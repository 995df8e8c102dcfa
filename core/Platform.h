#pragma once

namespace engine {
class AnalyticsSdk;
class Clock;
class PreferenceStore;
class SaveFiles;
class SocialSdk;
}  // namespace engine

namespace BaseCore {

// The engine services that the game's static classes reach without a scene at hand: the one
// preference store and the one save-file library of the run (both over the data folder), the
// scene's game clock, and the analytics and social SDKs. Start-up hands them over before anything
// loads; tests hand over their own, made over temporary folders. Nothing here owns them.
class Platform {
 public:
  Platform() = delete;

  static void SetPrefs(engine::PreferenceStore* prefs) { _prefs = prefs; }
  static void SetSaveFiles(engine::SaveFiles* saveFiles) { _saveFiles = saveFiles; }
  static void SetGameClock(const engine::Clock* clock) { _gameClock = clock; }
  static void SetAnalyticsSdk(engine::AnalyticsSdk* sdk) { _analyticsSdk = sdk; }
  static void SetSocialSdk(engine::SocialSdk* sdk) { _socialSdk = sdk; }

  // Reading either before start-up has handed it over is a programming error.
  static engine::PreferenceStore& Prefs();
  static engine::SaveFiles& SaveFiles();
  // Writes the preference store's changes to disk; a failure is logged and the values stay in
  // memory for the next attempt.
  static void FlushPrefs();
  // The scaled game time in seconds; 0 before a clock is handed over.
  static double GameTime();
  // Null when the run has no such SDK (a tool, a test that does not look at it).
  static engine::AnalyticsSdk* AnalyticsSdk() { return _analyticsSdk; }
  static engine::SocialSdk* SocialSdk() { return _socialSdk; }

  // Forgets everything handed over: the state the process starts with.
  static void Reset();

 private:
  static inline engine::PreferenceStore* _prefs = nullptr;
  static inline engine::SaveFiles* _saveFiles = nullptr;
  static inline const engine::Clock* _gameClock = nullptr;
  static inline engine::AnalyticsSdk* _analyticsSdk = nullptr;
  static inline engine::SocialSdk* _socialSdk = nullptr;
};

}  // namespace BaseCore
