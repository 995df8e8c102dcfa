#pragma once

#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/tween/ease.h"

namespace engine {
class Renderer;
}

namespace Game::Garage {

// One weapon on the garage's bench: the same interchangeable parts as the weapon in the
// player's hands, one variant of each visible. A part that changes at a finished parameter
// level can come in with a punch of its scale and flashes of its glow, and the first part after
// a weapon level gain also plays the level-up effects.
class WeaponGarage : public engine::Component {
  ENGINE_TYPE(WeaponGarage);
  using Parts = std::vector<engine::Ref<engine::GameObject>>;

  void Show();
  void Hide();
  // Shows the variant of each part that the parameter's completed level selects.
  void UpdateModel(BaseCore::ParamType paramType, int level, bool isEffects);
  // Exactly the element at `index` is shown; an index outside the array hides them all.
  void SwitchModel(int index, const Parts& parts, bool isEffects);

  bool NeedParticleEffectsUp() const { return _needParticleEffectsUp; }
  int Flashes() const { return _flashes; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void HandlerWeaponMaxLevel() { _needParticleEffectsUp = true; }
  // The authored scale of the part, which a punch returns to (a part may be any shape).
  glm::vec3 RestScale(const engine::GameObject& part) const;
  void PunchEffect(engine::GameObject& part);
  void LighteningEffect(engine::GameObject& part);
  engine::Routine PlayLightening(engine::Ref<engine::Renderer> renderer);

  Parts _muzzle;
  Parts _butts;
  Parts _scope;
  Parts _revolverDetails;
  Parts _revolverDrums;
  Parts _revolverPeens;
  Parts _rifleShutters;
  Parts _rifleShops;
  std::vector<engine::Ref<engine::ParticleSystem>> _updateEffects;
  bool _isPunchEffect = false;
  bool _isLighteningEffect = false;
  float _durationPunchScale = 2.0f;
  glm::vec3 _sizePunchScale{0.17f, 0.17f, 0.17f};
  int _vibratoPunchScale = 6;
  engine::Ease _easePunchScale = engine::Ease::OutBack;
  float _lightening = 0.7f;
  int _vibrato = 3;
  float _speed = 3.0f;
  bool _needParticleEffectsUp = false;
  int _flashes = 0;
  std::unordered_map<const engine::GameObject*, glm::vec3> _restScales;
};
ENGINE_REGISTER(WeaponGarage)

}  // namespace Game::Garage
