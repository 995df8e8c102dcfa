/*
 * Polls the scene's AdMediationSdk in every late update and mirrors its state into a card, which
 * is active while an ad is showing and carries a kind label and a countdown text. The SDK pushes
 * nothing here, so Close only ends the ad there and the card hides at its next LateUpdate.
 */
#include "engine/services/ad_card.h"

#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/services/ad_mediation.h"

namespace engine {

void AdCard::Awake() {
  if (_card) _card->SetActive(false);
}

void AdCard::Close() {
  AdMediationSdk& sdk = scene().GetSystem<AdMediationSdk>();
  if (sdk.showingAd()) sdk.Close();
}

// Late, so the card follows an ad that was shown or closed earlier in the same frame.
void AdCard::LateUpdate() {
  const AdMediationSdk& sdk = scene().GetSystem<AdMediationSdk>();
  const AdMediationSdk::ShowingAd* ad = sdk.showingAd();
  _countdownOver = ad && sdk.isShowingAdWatched();
  if (_card && _card->activeSelf() != (ad != nullptr)) _card->SetActive(ad != nullptr);
  if (!ad) return;

  const bool rewarded = ad->info.format == AdFormat::Rewarded;
  if (_textKind) _textKind->SetText(rewarded ? "Rewarded video" : "Video");
  if (!_textCountdown) return;
  if (_countdownOver) {
    _textCountdown->SetText(rewarded ? "Reward earned" : "You may close the ad");
    return;
  }
  const double left = sdk.settings().watchTime - sdk.showingSeconds();
  // Rounded up so the text never reads 0: with a watch time of 5 and 3.2 seconds shown, 1.8 is
  // left and reads 2. The watched branch above takes over before it could fall below 1.
  const int seconds = static_cast<int>(std::ceil(left));
  _textCountdown->SetText((rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds) +
                          " s");
}

}  // namespace engine

namespace engine {

void AdCard::Reflect(::engine::TypeBuilder<AdCard>& type) {
  type.Field("_card", &AdCard::_card)
      .Field("_textKind", &AdCard::_textKind)
      .Field("_textCountdown", &AdCard::_textCountdown)
      .Field("_closeButton", &AdCard::_closeButton)
      .Operation("Close", &AdCard::Close);
}

}  // namespace engine
