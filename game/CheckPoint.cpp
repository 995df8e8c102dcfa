/*
 * Builds a one-shot trigger and runs the reaction shared by the checkpoint kinds. Awake creates
 * the collider, and Achieved removes it, raises the global event and starts a routine. After the
 * set delay that routine shows the tutorial if wanted and invokes the bound event.
 */
#include "game/CheckPoint.h"

#include "core/Controllers.h"
#include "core/Events.h"
#include "core/InfoDebug.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "game/PointView.h"
#include "game/ui/UIController.h"

namespace Game {

namespace {
// The spelling has to match the layer's defined name exactly.
constexpr std::string_view kCheckPointLayer = "ChekPoint";
}

void CheckPoint::Awake() {
  _pointDirection = engine::Ref<PointView>(GetComponentInChildren<PointView>(true));
  engine::BoxCollider& collider = gameObject().AddComponent<engine::BoxCollider>();
  // The size is read only here, so SetSizeCollider has no effect on a collider already built.
  collider.SetSize(_sizeCollider);
  const int layer = engine::Layers::NameToLayer(kCheckPointLayer);
  if (layer >= 0)
    gameObject().SetLayer(layer);
  else
    BaseCore::InfoDebug::LogError("CheckPoint: the physics layer \"ChekPoint\" is not defined");
  collider.SetIsTrigger(true);
  _collider = engine::Ref<engine::BoxCollider>(&collider);
}

void CheckPoint::Achieved(Player& /*player*/) {
  // Removing the trigger first keeps a second entry from firing the checkpoint again.
  if (engine::BoxCollider* collider = _collider.Get()) scene().Destroy(*collider);
  BaseCore::Events::CheckPointAchieved(*this);
  StartRoutine(DelayedAchieved());
}

void CheckPoint::Tutorial() {
  if (UI::UIController* ui = BaseCore::Controllers::UI.Get()) ui->ShowTutorial();
}

engine::Routine CheckPoint::DelayedAchieved() {
  co_await engine::WaitSeconds(_delayStartEventOnAchieved);
  if (_needShowTutorial) Tutorial();
  OnAchieved.Invoke();
}

}  // namespace Game

namespace Game {

void CheckPoint::Reflect(::engine::TypeBuilder<CheckPoint>& type) {
  type.Field("_needShowTutorial", &CheckPoint::_needShowTutorial)
      .Field("_delayStartEventOnAchieved", &CheckPoint::_delayStartEventOnAchieved)
      .Field("OnAchieved", &CheckPoint::OnAchieved)
      .Field("_sizeCollider", &CheckPoint::_sizeCollider);
}

}  // namespace Game
