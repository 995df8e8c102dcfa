/*
 * Keeps one variant of each weapon part visible on the bench and, when asked, plays particles, a
 * scale punch and a glow on the part that appears. UpdateModel turns a parameter into lists of
 * parts and hands each list to SwitchModel, which toggles the variants and starts the effects.
 * Punches rely on the scales recorded in Awake, so these must be taken before the first punch. The
 * WeaponMaxLevel event only raises a flag; the next switch that shows a part with effects on uses
 * it up.
 */
#include "game/garage/WeaponGarage.h"

#include <algorithm>

#include "core/Events.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"

namespace Game::Garage {

using BaseCore::Events;

namespace {
constexpr std::string_view kEmissionColor = engine::Material::kEmissionColor;
}

void WeaponGarage::Awake() {
  // Sizes are read before a punch can distort them. Empty references are skipped, and emplace
  // keeps the first size if a part sits in two lists.
  for (const Parts* parts : {&_muzzle, &_butts, &_scope, &_revolverDetails, &_revolverDrums,
                             &_revolverPeens, &_rifleShutters, &_rifleShops})
    for (const engine::Ref<engine::GameObject>& part : *parts)
      if (part) _restScales.emplace(part.Get(), part->transform().localScale());
}

glm::vec3 WeaponGarage::RestScale(const engine::GameObject& part) const {
  const auto found = _restScales.find(&part);
  // A part that Awake did not record counts as unscaled.
  return found == _restScales.end() ? glm::vec3(1.0f) : found->second;
}

void WeaponGarage::Start() {
  Events::WeaponMaxLevel.Subscribe(this, &WeaponGarage::HandlerWeaponMaxLevel);
}

// Hide does not unsubscribe; the subscription taken in Start lasts until here.
void WeaponGarage::OnDestroy() {
  Events::WeaponMaxLevel.Unsubscribe(this, &WeaponGarage::HandlerWeaponMaxLevel);
}

void WeaponGarage::Show() {
  gameObject().SetActive(true);
}

void WeaponGarage::Hide() {
  gameObject().SetActive(false);
}

// The level is used directly as the index into the list: DAMAGE at level 2 shows _muzzle[2] and
// hides the other muzzles.
void WeaponGarage::UpdateModel(BaseCore::ParamType paramType, int level, bool isEffects) {
  switch (paramType) {
    case BaseCore::ParamType::DAMAGE:
      SwitchModel(level, _muzzle, isEffects);
      break;
    case BaseCore::ParamType::ACCURACY:
      SwitchModel(level, _scope, isEffects);
      break;
    case BaseCore::ParamType::RELOAD:
      SwitchModel(level, _butts, isEffects);
      // Reload also moves the revolver and rifle parts; a list left empty is passed over.
      for (const Parts* parts :
           {&_revolverDetails, &_revolverDrums, &_revolverPeens, &_rifleShutters, &_rifleShops})
        if (!parts->empty()) SwitchModel(level, *parts, isEffects);
      break;
    // The remaining parameters have no part on the model to change.
    default:
      break;
  }
}

void WeaponGarage::SwitchModel(int index, const Parts& parts, bool isEffects) {
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  for (size_t i = 0; i < parts.size(); ++i) {
    engine::GameObject* part = parts[i].Get();
    if (!part) continue;
    // A punch cut short leaves the part swollen: it goes back to its own size first.
    if (tweens.Kill(part->transform()) > 0) part->transform().SetLocalScale(RestScale(*part));
    const bool shown = static_cast<int>(i) == index;
    part->SetActive(shown);
    // Hidden variants stop here, so if the index matches no part, a raised particle flag stays up
    // for a later switch.
    if (!shown || !isEffects) continue;
    if (_needParticleEffectsUp) {
      // Lowered at the first part shown, because RELOAD can switch several lists in one call and
      // the particles should play once, not once per list.
      _needParticleEffectsUp = false;
      for (const engine::Ref<engine::ParticleSystem>& effect : _updateEffects)
        if (effect) effect->Play();
    }
    if (_isPunchEffect) PunchEffect(*part);
    if (_isLighteningEffect) LighteningEffect(*part);
  }
}

void WeaponGarage::PunchEffect(engine::GameObject& part) {
  engine::Ref<engine::GameObject> target = &part;
  // Taken from the record, not from the current transform. With the default punch of 0.17, a part
  // of rest scale (1, 1, 4) is punched by (0.17, 0.17, 0.68).
  const glm::vec3 rest = RestScale(part);
  // The punch is relative to the part's size, so a slim barrel swells as much as a bulky stock.
  scene()
      .GetSystem<engine::Tweens>()
      .PunchScale(part.transform(), _sizePunchScale * rest, _durationPunchScale, _vibratoPunchScale,
                  1.0f)
      .SetEase(_easePunchScale)
      .OnComplete([target, rest] {
        // The part may be gone by the time the tween completes, so it is held by a reference that
        // can be tested; the exact rest size is written back to leave no drift.
        if (target) target->transform().SetLocalScale(rest);
      });
}

void WeaponGarage::LighteningEffect(engine::GameObject& part) {
  // A modelled part is several meshes: all of them flash together.
  for (engine::Renderer* renderer : part.GetComponentsInChildren<engine::Renderer>())
    StartRoutine(PlayLightening(renderer));
}

// Flashes the part's own material: the grey glow rises to _lightening and falls back to black,
// _vibrato times, at _speed per second.
engine::Routine WeaponGarage::PlayLightening(engine::Ref<engine::Renderer> renderer) {
  if (!renderer) co_return;
  engine::Material& material = renderer->material();
  // Only the grey level is animated; the alpha found at the start is written back with every
  // colour.
  const float alpha = material.GetColor(kEmissionColor).a;
  float value = 0.0f;
  bool rising = true;
  int flashes = 0;
  while (flashes < _vibrato) {
    co_await engine::NextFrame();
    // The renderer can be destroyed during the wait, so it is tested again after each frame.
    if (!renderer) co_return;
    // With the defaults, a rise to 0.7 at 3 per second takes about 0.23 seconds and the fall as
    // long, so three flashes last about 1.4 seconds.
    value += static_cast<float>(clock().deltaTime()) * _speed * (rising ? 1.0f : -1.0f);
    if (rising && value > _lightening) {
      // Overshoot from a long frame is cut off, so the glow does not exceed _lightening.
      value = _lightening;
      rising = false;
    } else if (!rising && value < 0.0f) {
      value = 0.0f;
      rising = true;
      ++flashes;
      // Counted per renderer: a part of two meshes with _vibrato 3 adds 6 in total.
      ++_flashes;
    }
    // Runs after the flash is counted, so the last flash still writes its black before the loop
    // ends.
    renderer->material().SetColor(kEmissionColor, engine::Color{value, value, value, alpha});
  }
}

}  // namespace Game::Garage

namespace Game::Garage {

// The particle flag, the flash counter and the recorded scales are runtime state and are left
// unregistered.
void WeaponGarage::Reflect(::engine::TypeBuilder<WeaponGarage>& type) {
  type.Field("_muzzle", &WeaponGarage::_muzzle)
      .Field("_butts", &WeaponGarage::_butts)
      .Field("_scope", &WeaponGarage::_scope)
      .Field("_revolverDetails", &WeaponGarage::_revolverDetails)
      .Field("_revolverDrums", &WeaponGarage::_revolverDrums)
      .Field("_revolverPeens", &WeaponGarage::_revolverPeens)
      .Field("_rifleShutters", &WeaponGarage::_rifleShutters)
      .Field("_rifleShops", &WeaponGarage::_rifleShops)
      .Field("_updateEffects", &WeaponGarage::_updateEffects)
      .Field("_isPunchEffect", &WeaponGarage::_isPunchEffect)
      .Field("_isLighteningEffect", &WeaponGarage::_isLighteningEffect)
      .Field("_durationPunchScale", &WeaponGarage::_durationPunchScale)
      .Field("_sizePunchScale", &WeaponGarage::_sizePunchScale)
      .Field("_vibratoPunchScale", &WeaponGarage::_vibratoPunchScale)
      .Field("_easePunchScale", &WeaponGarage::_easePunchScale)
      .Field("_lightening", &WeaponGarage::_lightening)
      .Field("_vibrato", &WeaponGarage::_vibrato)
      .Field("_speed", &WeaponGarage::_speed);
}

}  // namespace Game::Garage
