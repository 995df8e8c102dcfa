#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {

// The simulated ad network's full-screen card: what a phone's ad SDK puts over the game while
// an ad plays. It sits on an always-active object over every other canvas and shows `_card`
// while the scene's AdMediationSdk has an ad on screen: the advertisement mark, the kind of ad,
// a countdown to the end of the watch time and the close button. Closing a rewarded ad before
// the countdown ends forfeits the reward, as on a phone.
class AdCard : public Component {
  ENGINE_TYPE(AdCard);

  // Bound to the close button.
  void Close();
  // The card is up and its countdown has run out.
  bool IsCountdownOver() const { return _countdownOver; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  // The card is the overlay itself.
  bool UpdatesWhenCovered() const override { return true; }

 private:
  Ref<GameObject> _card;
  Ref<Text> _textKind;
  Ref<Text> _textCountdown;
  Ref<Button> _closeButton;
  bool _countdownOver = false;
};
ENGINE_REGISTER(AdCard)

}  // namespace engine
