#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"

namespace Game::UI {

// One cell of the menu's level progress strip: its colour says played, current or to come, and
// an icon marks a boss, weapon or melee level.
class UICellProgressBar : public engine::Component {
  ENGINE_TYPE(UICellProgressBar);

  void ResetCell();
  void Selected() { Colour(_colorSelected); }
  void Complete() { Colour(_colorComplete); }
  void SetBoss(bool value) { ShowIcon(_imageBoss, value); }
  void SetWeapon(bool value) { ShowIcon(_imageWeapon, value); }
  void SetMeleeCombat(bool value) { ShowIcon(_imageMeleeCombat, value); }

 private:
  void Colour(engine::Color color);
  static void ShowIcon(const engine::Ref<engine::Image>& icon, bool value);

  engine::Ref<engine::Image> _imageCell;
  engine::Ref<engine::Image> _imageArrow;
  engine::Color _colorDefault{0.35f, 0.35f, 0.4f, 1.0f};
  engine::Color _colorSelected{1.0f, 0.8f, 0.2f, 1.0f};
  engine::Color _colorComplete{0.3f, 0.75f, 0.35f, 1.0f};
  engine::Ref<engine::Image> _imageBoss;
  engine::Ref<engine::Image> _imageWeapon;
  engine::Ref<engine::Image> _imageMeleeCombat;
};
ENGINE_REGISTER(UICellProgressBar)

}  // namespace Game::UI
