/*
 * Adds the start overlay to the shared checkpoint handling, and without a registered UI only the
 * shared part runs.
 */
#include "game/CheckPointStart.h"

#include "core/Controllers.h"
#include "game/ui/UIController.h"

namespace Game {

void CheckPointStart::Achieved(Player& player) {
  CheckPoint::Achieved(player);
  if (UI::UIController* ui = BaseCore::Controllers::UI.Get()) ui->ShowUICheckPointStart();
}

}  // namespace Game

namespace Game {

void CheckPointStart::Reflect(::engine::TypeBuilder<CheckPointStart>& type) {
  type.Base<CheckPoint>();
}

}  // namespace Game
