/*
 * Paints one progress cell and switches its three icons. Colour and icons are independent, so a
 * caller resets the cell first and then applies the marks and the state it needs.
 */
#include "game/ui/UICellProgressBar.h"

#include "engine/core/game_object.h"

namespace Game::UI {

void UICellProgressBar::ResetCell() {
  // Selected and Complete change the colour alone, so without this reset icons from an earlier
  // stage would stay on.
  Colour(_colorDefault);
  SetBoss(false);
  SetWeapon(false);
  SetMeleeCombat(false);
}

void UICellProgressBar::Colour(engine::Color color) {
  // Cell and arrow share one colour; either image may be absent.
  if (_imageCell) _imageCell->SetColor(color);
  if (_imageArrow) _imageArrow->SetColor(color);
}

void UICellProgressBar::ShowIcon(const engine::Ref<engine::Image>& icon, bool value) {
  if (icon) icon->gameObject().SetActive(value);
}

}  // namespace Game::UI

namespace Game::UI {

void UICellProgressBar::Reflect(::engine::TypeBuilder<UICellProgressBar>& type) {
  type.Field("_imageCell", &UICellProgressBar::_imageCell)
      .Field("_imageArrow", &UICellProgressBar::_imageArrow)
      .Field("_colorDefault", &UICellProgressBar::_colorDefault)
      .Field("_colorSelected", &UICellProgressBar::_colorSelected)
      .Field("_colorComplete", &UICellProgressBar::_colorComplete)
      .Field("_imageBoss", &UICellProgressBar::_imageBoss)
      .Field("_imageWeapon", &UICellProgressBar::_imageWeapon)
      .Field("_imageMeleeCombat", &UICellProgressBar::_imageMeleeCombat);
}

}  // namespace Game::UI
