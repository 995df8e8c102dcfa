/*
 * Initialises the social SDK when the component awakes, or only logs the activation if the SDK is
 * already running. The SDK's two handlers lead back here: one logs the activation after
 * initialisation, the other stops and restarts game time.
 */
#include "core/analytics/FacebookManager.h"

#include "core/Platform.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/services/social_sdk.h"

namespace BaseCore {

void FacebookManager::Awake() {
  // Set before the SDK check, so Instance() works even on a platform without the SDK.
  _instance = this;
  engine::SocialSdk* sdk = Platform::SocialSdk();
  if (!sdk) return;
  if (sdk->isInitialized()) {
    sdk->LogAppActivation();
    return;
  }
  // The SDK keeps its handlers for the whole run; they must not outlive the manager.
  engine::Ref<FacebookManager> self(this);
  sdk->Initialize(
      [self] {
        if (self) self->InitCallback();
      },
      [self](bool isGameShown) {
        if (self) self->OnHideEngine(isGameShown);
      });
}

void FacebookManager::InitCallback() {
  engine::SocialSdk* sdk = Platform::SocialSdk();
  // The callback alone does not mean success, so the SDK's state is asked again.
  if (sdk && sdk->isInitialized())
    sdk->LogAppActivation();
  else
    engine::LogWarning("Failed to Initialize the Facebook SDK");
}

void FacebookManager::OnHideEngine(bool isGameShown) {
  // Showing the game sets the scale to 1, not to whatever it was before hiding.
  clock().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void FacebookManager::LevelEnded(int) {
  engine::SocialSdk* sdk = Platform::SocialSdk();
  if (!sdk) return;
  sdk->LogAppEvent(
      "fb_mobile_tutorial_completion", std::nullopt,
      {{"fb_content_id", std::string("tutorial_step_1")},
       {"fb_description", std::string("First step in the tutorial, clicking the first button!")},
       {"fb_success", std::string("1")}});
}

}  // namespace BaseCore

namespace BaseCore {

void FacebookManager::Reflect(::engine::TypeBuilder<FacebookManager>& type) {
  type.Operation("LevelEnded", &FacebookManager::LevelEnded);
}

}  // namespace BaseCore
