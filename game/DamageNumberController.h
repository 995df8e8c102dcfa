#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/services/floating_number.h"

namespace Game {

// The body region a damage number is styled for.
enum class DamageNumberType : int32_t {
  Default = 0,
  Hips = 1,
  Chest = 2,
  Head = 3,
  Arm = 4,
  Leg = 5
};
ENGINE_ENUM(DamageNumberType, Default, Hips, Chest, Head, Arm, Leg)

// The numbers that float up from a hit limb and the text of a critical hit, on the runtime
// canvas; registered in Controllers at start-up.
class DamageNumberController : public engine::Component {
  ENGINE_TYPE(DamageNumberController);

  // A number for `damage` at the limb's world `position`, styled by the limb's region.
  void CreateDamageNumber(float damage, glm::vec3 position, BaseCore::LimbType limbType);

  static DamageNumberType RegionOf(BaseCore::LimbType limbType);
  // The text shown for an achievement message.
  static std::string_view AchievementText(std::string_view message);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandlerOnAchievement(std::string_view message);
  const engine::Ref<engine::FloatingNumber>& TemplateFor(BaseCore::LimbType limbType) const;
  // A copy of the template on the runtime canvas; none without a canvas or a template.
  engine::FloatingNumber* CreateOnCanvas(const engine::Ref<engine::FloatingNumber>& prefab);

  bool _activeTextDamageHit = false;
  bool _activeTextAchievement = false;
  bool _useDefaultTemplate = false;
  engine::Ref<engine::FloatingNumber> _damageHitDefault;
  engine::Ref<engine::FloatingNumber> _damageHitHips;
  engine::Ref<engine::FloatingNumber> _damageHitChest;
  engine::Ref<engine::FloatingNumber> _damageHitHead;
  engine::Ref<engine::FloatingNumber> _damageHitArm;
  engine::Ref<engine::FloatingNumber> _damageHitLeg;
  engine::Ref<engine::FloatingNumber> _textAchievement;
  int _scoreMultiplier = 10;
};
ENGINE_REGISTER(DamageNumberController)

}  // namespace Game
