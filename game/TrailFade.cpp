/*
 * Turns the tip's speed, measured between late updates in unscaled time, into an opacity that
 * eases toward its goal and is written to the renderers below.
 */
#include "game/TrailFade.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace Game {

void TrailFade::Start() {
  // Otherwise the first speed would be measured from the world origin.
  _lastTip = _tip ? _tip->position() : transform().position();
  Apply();
}

void TrailFade::LateUpdate() {
  const float deltaTime = static_cast<float>(clock().unscaledDeltaTime());
  // Avoids dividing by zero; _lastTip stays, so the movement counts next frame.
  if (deltaTime <= 0.0f) return;
  const glm::vec3 tip = _tip ? _tip->position() : transform().position();
  const float speed = glm::length(tip - _lastTip) / deltaTime;
  _lastTip = tip;
  // With the default limits, 1.8 gives (1.8 - 0.6) / (3.0 - 0.6) = 0.5.
  const float wanted = std::clamp((speed - _speedShown) / (_speedFull - _speedShown), 0.0f, 1.0f);
  // The cap stops a long frame from overshooting the goal.
  _opacity += (wanted - _opacity) * std::min(1.0f, _fadeRate * deltaTime);
  Apply();
}

void TrailFade::Apply() {
  // Inactive skins fade too, so the one swapped in next starts where the others are.
  for (engine::Renderer* renderer : gameObject().GetComponentsInChildren<engine::Renderer>(true))
    renderer->material().SetFloat(engine::Material::kAlpha, _opacity);
}

}  // namespace Game

namespace Game {

void TrailFade::Reflect(::engine::TypeBuilder<TrailFade>& type) {
  type.Field("_tip", &TrailFade::_tip)
      .Field("_speedShown", &TrailFade::_speedShown)
      .Field("_speedFull", &TrailFade::_speedFull)
      .Field("_fadeRate", &TrailFade::_fadeRate);
}

}  // namespace Game
