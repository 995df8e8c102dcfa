#include "game/ui/UICellProgressBar.h"

#include "engine/core/game_object.h"

namespace Game::UI {

void UICellProgressBar::ResetCell() {
  Colour(_colorDefault);
  SetBoss(false);
  SetWeapon(false);
  SetMeleeCombat(false);
}

void UICellProgressBar::Colour(engine::Color color) {
  if (_imageCell) _imageCell->SetColor(color);
  if (_imageArrow) _imageArrow->SetColor(color);
}

void UICellProgressBar::ShowIcon(const engine::Ref<engine::Image>& icon, bool value) {
  if (icon) icon->gameObject().SetActive(value);
}

}  // namespace Game::UI
