#pragma once

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Game::UI {

// The magazine counter of the in-level HUD, "3/6"; shown in shooting levels only.
class UIAmmo : public engine::Component {
  ENGINE_TYPE(UIAmmo);

  // Once, from the screen controller's set-up.
  void Initiation();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandlerGameTypeChanged(BaseCore::GameType gameType);
  void HandlerAmountBulletsHasChanged(int value, int maxValue);

  engine::Ref<engine::RectTransform> _rtRoot;
  engine::Ref<engine::FadeGroup> _canvasGroup;
  engine::Ref<engine::Text> _textCounter;
};
ENGINE_REGISTER(UIAmmo)

}  // namespace Game::UI
