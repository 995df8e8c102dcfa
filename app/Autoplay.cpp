/*
 * Runs one bot decision per Feed call: either the frame goes to the fight, or at most one tap goes
 * to the UI. The fight gets the frame when living enemies hold the player at a stand and no ad is
 * showing; otherwise any finger it left down is lifted before the UI is looked at. Each active
 * element is then classified into a ranked wish, and the best-ranked one becomes the target. That
 * target must remain the choice from frame to frame until its drawn reaction time has passed, and
 * only then is it tapped. The weapon-offer decision is kept between frames and has to be updated
 * before a target is chosen.
 */
#include "app/Autoplay.h"

#include <string>
#include <string_view>

#include "app/PointerTaps.h"
#include "app/UiElements.h"
#include "core/Controllers.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/services/ad_card.h"
#include "engine/services/ad_mediation.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/CheckPointEnemy.h"
#include "game/GameController.h"
#include "game/Player.h"
#include "game/garage/Garage.h"
#include "game/garage/ParameterSlot.h"
#include "game/ui/ButtonStartLevel.h"
#include "game/ui/UICheckPointDestructibleDoor.h"
#include "game/ui/WeaponRreceivingScreen.h"

namespace app {
namespace {

// Below this opacity a person would not see the door overlay yet.
constexpr float kVisibleAlpha = 0.5f;

bool IsReadyScreenButton(const engine::Scene& scene, const engine::RectTransform& element) {
  const engine::Selectable* button = element.gameObject().GetComponent<engine::Selectable>();
  return button && button->IsInteractable() && TapReaches(scene, element);
}

// Unlike the button checks, this one does not ask whether a tap would reach the element; it relies
// on the combined opacity of the fade groups instead.
bool IsReadyDoorOverlay(const engine::RectTransform& element) {
  const auto* door = element.gameObject().GetComponent<Game::UI::UICheckPointDestructibleDoor>();
  return door && !door->IsHide() &&
         engine::ResolveFadeGroups(element.gameObject()).alpha >= kVisibleAlpha;
}

bool IsReadyStartButton(const engine::Scene& scene, const engine::RectTransform& element) {
  const auto* start = element.gameObject().GetComponent<Game::UI::ButtonStartLevel>();
  if (!start || !start->isActiveAndEnabled()) return false;
  const Game::GameController* game = BaseCore::Controllers::Game.Get();
  return game && game->IsInitiation && TapReaches(scene, element);
}

bool IsReadyAdClose(const engine::Scene& scene, const engine::RectTransform& element) {
  // The countdown belongs to the card, so it is looked up through the button's parents.
  const auto* card = element.gameObject().GetComponentInParent<engine::AdCard>();
  return card && card->IsCountdownOver() && IsReadyScreenButton(scene, element);
}

bool IsOfferReceiveButton(const engine::Scene& scene, const engine::RectTransform& element) {
  return element.gameObject().GetComponentInParent<Game::UI::WeaponRreceivingScreen>() &&
         IsReadyScreenButton(scene, element);
}

// A buy button of the garage that takes coins now; the bench at work makes the bot wait.
const Game::Garage::ParameterSlot* ReadyPurchase(const engine::Scene& scene,
                                                 const engine::RectTransform& element) {
  const auto* slot = element.gameObject().GetComponentInParent<Game::Garage::ParameterSlot>();
  // A price of zero still counts as a purchase; only a negative one is refused.
  if (!slot || !slot->IsEnoughCoins() || slot->PriceUpgrade() < 0) return nullptr;
  const Game::Garage::Garage* garage = BaseCore::Controllers::Garage.Get();
  if (!garage || garage->IsWork()) return nullptr;
  return IsReadyScreenButton(scene, element) ? slot : nullptr;
}

// What the bot would tap, most wanted first.
enum class Want { CloseAd, Receive, Buy, Continue, Restart, Door, Start, Nothing };

Want Classify(const engine::Scene& scene, const engine::RectTransform& element, bool takeOffer) {
  const std::string& name = element.gameObject().name();
  // A recognised name settles the result here: such a button that is not ready yields Nothing and
  // never falls through to the door or start checks below.
  if (name == "ButtonCloseAd")
    return IsReadyAdClose(scene, element) ? Want::CloseAd : Want::Nothing;
  if (name == "ButtonReceive")
    return takeOffer && IsOfferReceiveButton(scene, element) ? Want::Receive : Want::Nothing;
  if (name == "ButtonBuy") return ReadyPurchase(scene, element) ? Want::Buy : Want::Nothing;
  if (name == "ButtonContinue")
    return IsReadyScreenButton(scene, element) ? Want::Continue : Want::Nothing;
  if (name == "ButtonRestart")
    return IsReadyScreenButton(scene, element) ? Want::Restart : Want::Nothing;
  if (IsReadyDoorOverlay(element)) return Want::Door;
  if (IsReadyStartButton(scene, element)) return Want::Start;
  return Want::Nothing;
}

}  // namespace

// The taps and the fight draw from streams of their own, so a change in one leaves the other's
// draws as they were.
Autoplay::Autoplay(BotSkillLevel skill, uint64_t seed)
    : skill_(&SkillOf(skill)),
      random_(seed ^ 0x7461707374726561ull),
      fight_(SkillOf(skill), seed ^ 0x6669676874657273ull) {}

engine::RectTransform* Autoplay::ChooseTarget(engine::Scene& scene) const {
  engine::RectTransform* best = nullptr;
  // Smaller enum values are more wanted, so starting from Nothing, the largest, lets any real wish
  // win.
  Want bestWant = Want::Nothing;
  int bestPrice = 0;
  for (engine::RectTransform* element : ActiveUIElements(scene)) {
    const Want want = Classify(scene, *element, takeOffer_);
    if (want > bestWant) continue;
    // Of the steps the coins pay for, the cheapest.
    int price = 0;
    // ReadyPurchase cannot return null here, because Classify has just reported Buy for this same
    // element on the same test.
    if (want == Want::Buy) price = ReadyPurchase(scene, *element)->PriceUpgrade();
    // Equal wishes keep the element found first, except for purchases, where a strictly lower
    // price wins. With prices 300, 100 and 100 the second element is chosen. Elements classed as
    // Nothing also stop here, so the result stays null when nothing is ready.
    if (want == bestWant && (want != Want::Buy || price >= bestPrice)) continue;
    best = element;
    bestWant = want;
    bestPrice = price;
  }
  return best;
}

void Autoplay::WatchWeaponOffer(engine::Scene& scene) {
  for (engine::RectTransform* element : FindActiveElements(scene, "WeaponRreceivingScreen")) {
    auto* screen = element->gameObject().GetComponent<Game::UI::WeaponRreceivingScreen>();
    // The screen stays up for many frames; remembering it keeps one offer from being counted on
    // each of them, which would flip the decision below.
    if (!screen || offer_ == screen) continue;
    offer_ = screen;
    ++offersSeen_;
    // Odd offers are taken and even ones passed over: the first gives 1 % 2 == 1, the second 0.
    // When passed over, ButtonReceive is ignored, leaving a continue button free to be chosen.
    takeOffer_ = offersSeen_ % 2 == 1;
    engine::LogInfo(std::string("autoplay: weapon offer ") + std::to_string(offersSeen_) +
                    (takeOffer_ ? ", taken for an ad" : ", passed over"));
  }
}

Game::CheckPointEnemy* Autoplay::EnemyStandHoldingPlayer() const {
  const Game::Player* player = BaseCore::Controllers::Player.Get();
  if (!player || player->State == BaseCore::StatePlayerType::Dead) return nullptr;
  // The cast gives null both for no checkpoint and for one of another kind, so either case leaves
  // the bot to the UI.
  auto* stand = dynamic_cast<Game::CheckPointEnemy*>(player->CurrentCheckPoint());
  return stand && stand->AreThereLivingEnemies() ? stand : nullptr;
}

void Autoplay::Feed(engine::Scene& scene) {
  const double now = scene.clock().unscaledTime();

  // An ad over the fight is closed first: the fight waits under it.
  const bool adOnScreen = scene.GetSystem<engine::AdMediationSdk>().showingAd() != nullptr;
  if (Game::CheckPointEnemy* stand = adOnScreen ? nullptr : EnemyStandHoldingPlayer()) {
    // The player is known to exist here, since a stand is returned only after that check.
    fight_.Feed(scene, *BaseCore::Controllers::Player, *stand);
    return;
  }
  fight_.Stop(scene);

  // Must come before ChooseTarget, which reads the decision made here.
  WatchWeaponOffer(scene);
  engine::RectTransform* target = ChooseTarget(scene);
  if (!target) {
    // Losing the target discards the wait so far; if it comes back, a new reaction time is drawn.
    watched_ = nullptr;
    return;
  }
  if (watched_ != &target->gameObject()) {
    watched_ = &target->gameObject();
    watchedSince_ = now;
    reaction_ = skill_->reactionMinSeconds +
                (skill_->reactionMaxSeconds - skill_->reactionMinSeconds) * random_.Value();
  }
  const double tolerance = engine::kTimeTolerance;
  // The tolerance keeps rounding from costing a frame. With a skill range of 0.2 to 0.6 seconds
  // and a draw of 0.5, the reaction is 0.4, so a target first seen at 10.0 is tapped from 10.4 on.
  if (now + tolerance < watchedSince_ + reaction_) return;
  if (now + tolerance < lastTap_ + skill_->reactionMinSeconds) return;
  FeedTap(scene.GetSystem<engine::Input>(), TapPoint(*target));
  ++taps_;
  lastTap_ = now;
  // A button still there after the tap is treated as newly seen, so it needs a full reaction time
  // before it is tapped again.
  watched_ = nullptr;
}

}  // namespace app
