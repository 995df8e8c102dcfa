/*
 * Hides the model when the component wakes, unless the flag leaves it as authored, and hands
 * showing it to the pop-up helper.
 */
#include "game/PointMoney.h"

#include "game/PopUpScale.h"

namespace Game {

void PointMoney::Awake() {
  if (!_isActiveScript) return;
  if (engine::GameObject* model = _model.Get()) model->SetActive(false);
}

void PointMoney::Show() {
  if (engine::GameObject* model = _model.Get()) PopUpScale(*model);
}

// Ends a pop-up that may still be running on the model.
void PointMoney::OnDestroy() {
  if (engine::GameObject* model = _model.Get()) StopPopUpScale(*model);
}

}  // namespace Game

namespace Game {

void PointMoney::Reflect(::engine::TypeBuilder<PointMoney>& type) {
  type.Field("_isActiveScript", &PointMoney::_isActiveScript)
      .Field("_model", &PointMoney::_model)
      .Operation("Show", &PointMoney::Show);
}

}  // namespace Game
