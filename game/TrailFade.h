#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace Game {

// Shows a motion trail only while it moves: the meshes under it fade in with the speed of
// `_tip` and out again when it rests, through their materials' alpha. A blade held still (on
// the main screen, between swings) has no streak beside it.
class TrailFade : public engine::Component {
  ENGINE_TYPE(TrailFade);

  float Opacity() const { return _opacity; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void Apply();

  engine::Ref<engine::Transform> _tip;
  // Metres per second at which the trail starts to show, and at which it is fully there.
  float _speedShown = 0.6f;
  float _speedFull = 3.0f;
  // How fast the trail follows the speed, per second.
  float _fadeRate = 12.0f;
  glm::vec3 _lastTip{0.0f};
  float _opacity = 0.0f;
};
ENGINE_REGISTER(TrailFade)

}  // namespace Game
