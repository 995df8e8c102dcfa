/*
 * Creates floating texts on the runtime canvas for hits and achievements. CreateDamageNumber is
 * called directly, picks a template by the limb hit and places the number over that point, while
 * achievements arrive through an event subscribed from Start to OnDestroy. Both go through
 * CreateOnCanvas, which returns null when the canvas or the template is missing, and the caller
 * then shows nothing. Each kind has its own switch.
 */
#include "game/DamageNumberController.h"

#include <algorithm>
#include <string>

#include "core/App.h"
#include "core/Const.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/ui/rect_transform.h"
#include "game/Level.h"
#include "game/PopUpScale.h"
#include "helpers/Utils.h"

namespace Game {

using BaseCore::Events;
using BaseCore::LimbType;

void DamageNumberController::Start() {
  Events::Achievement.Subscribe(this, &DamageNumberController::HandlerOnAchievement);
}

void DamageNumberController::OnDestroy() {
  Events::Achievement.Unsubscribe(this, &DamageNumberController::HandlerOnAchievement);
}

// Groups the limbs into the five regions that have templates. Limbs not listed fall into Hips.
DamageNumberType DamageNumberController::RegionOf(LimbType limbType) {
  switch (limbType) {
    case LimbType::Chest:
      return DamageNumberType::Chest;
    case LimbType::Head:
      return DamageNumberType::Head;
    case LimbType::R_UpperArm:
    case LimbType::R_LowerArm:
    case LimbType::R_Hand:
    case LimbType::L_UpperArm:
    case LimbType::L_LowerArm:
    case LimbType::L_Hand:
      return DamageNumberType::Arm;
    case LimbType::R_UpperLeg:
    case LimbType::R_LowerLeg:
    case LimbType::R_Foot:
    case LimbType::L_UpperLeg:
    case LimbType::L_LowerLeg:
    case LimbType::L_Foot:
      return DamageNumberType::Leg;
    default:
      return DamageNumberType::Hips;
  }
}

const engine::Ref<engine::FloatingNumber>& DamageNumberController::TemplateFor(
    LimbType limbType) const {
  // The default template overrides the choice by region, so the regional templates are not
  // consulted while it is on.
  if (_useDefaultTemplate) return _damageHitDefault;
  switch (RegionOf(limbType)) {
    case DamageNumberType::Chest:
      return _damageHitChest;
    case DamageNumberType::Head:
      return _damageHitHead;
    case DamageNumberType::Arm:
      return _damageHitArm;
    case DamageNumberType::Leg:
      return _damageHitLeg;
    default:
      return _damageHitHips;
  }
}

// Copies the template under the canvas root at the template's own anchored position, or at zero if
// it has no RectTransform. Achievement texts stay there; damage numbers are moved afterwards.
engine::FloatingNumber* DamageNumberController::CreateOnCanvas(
    const engine::Ref<engine::FloatingNumber>& prefab) {
  engine::Transform* canvas = BaseCore::App::RuntimeCanvas();
  engine::RectTransform* root =
      canvas ? canvas->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!prefab || !root) return nullptr;
  const engine::RectTransform* authored =
      prefab->gameObject().GetComponent<engine::RectTransform>();
  return &engine::FloatingNumber::Create(*prefab, *root,
                                         authored ? authored->anchoredPosition() : glm::vec2(0.0f));
}

void DamageNumberController::CreateDamageNumber(float damage, glm::vec3 position,
                                                LimbType limbType) {
  if (!_activeTextDamageHit) return;
  engine::FloatingNumber* number = CreateOnCanvas(TemplateFor(limbType));
  if (!number) return;
  // The canvas's world space is screen pixels: placing the transform puts the number over the
  // limb whatever the template's anchors.
  const engine::RectTransform& root =
      *BaseCore::App::RuntimeCanvas()->gameObject().GetComponent<engine::RectTransform>();
  number->transform().SetPosition(
      glm::vec3(EngineHelpers::Utils::WorldToCanvasSpace(position, root), 0.0f));
  // A multiplier of 2 or less shows the damage unchanged. Above 2 a random whole factor, from 1
  // up, scales it: 20 damage with a factor of 3 shows 60. Only the displayed number is affected.
  const int factor = _scoreMultiplier > 2 ? random().Range(1, _scoreMultiplier) : 1;
  number->SetNumber(damage * static_cast<float>(factor));
}

// Translates the four known hit messages and hands back any other text unchanged. The result may
// be a view of the argument, so it is valid only as long as the caller's text; the handler copies
// it into a string.
std::string_view DamageNumberController::AchievementText(std::string_view message) {
  if (message == BaseCore::Const::CriticalHitInHead) return "爆头";
  if (message == BaseCore::Const::CriticalHitInBody) return "命中身体";
  if (message == BaseCore::Const::CriticalHitInArm) return "命中手臂";
  if (message == BaseCore::Const::CriticalHitInLeg) return "命中腿部";
  return message;
}

void DamageNumberController::HandlerOnAchievement(std::string_view message) {
  const Level* level = BaseCore::Controllers::Level.Get();
  // Melee levels show no achievement texts. A missing level does not block them.
  if ((level && level->GameType == BaseCore::GameType::MeleeCombat) || !_activeTextAchievement)
    return;
  engine::FloatingNumber* text = CreateOnCanvas(_textAchievement);
  if (!text) return;
  text->SetLeftText(std::string(AchievementText(message)));
  PopUpScale(text->gameObject());
}

}  // namespace Game

namespace Game {

void DamageNumberController::Reflect(::engine::TypeBuilder<DamageNumberController>& type) {
  // The templates, switches and multiplier are exposed by name, so their values can come from
  // outside the code.
  type.Field("_activeTextDamageHit", &DamageNumberController::_activeTextDamageHit)
      .Field("_activeTextAchievement", &DamageNumberController::_activeTextAchievement)
      .Field("_useDefaultTemplate", &DamageNumberController::_useDefaultTemplate)
      .Field("_damageHitDefault", &DamageNumberController::_damageHitDefault)
      .Field("_damageHitHips", &DamageNumberController::_damageHitHips)
      .Field("_damageHitChest", &DamageNumberController::_damageHitChest)
      .Field("_damageHitHead", &DamageNumberController::_damageHitHead)
      .Field("_damageHitArm", &DamageNumberController::_damageHitArm)
      .Field("_damageHitLeg", &DamageNumberController::_damageHitLeg)
      .Field("_textAchievement", &DamageNumberController::_textAchievement)
      .Field("_scoreMultiplier", &DamageNumberController::_scoreMultiplier);
}

}  // namespace Game
