#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace BaseCore {

// Starts the social network's SDK and logs the app's activation with it. While the SDK covers
// the game with its own screens the game stands still.
class FacebookManager : public engine::Component {
  ENGINE_TYPE(FacebookManager);

  // The manager created last; null before one is created or once it is gone.
  static FacebookManager* Instance() { return _instance.Get(); }

  // Logs the tutorial's first step whatever the level; bound to editor events.
  void LevelEnded(int lvl);

  void InitCallback();
  void OnHideEngine(bool isGameShown);

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<FacebookManager> _instance;
};
ENGINE_REGISTER(FacebookManager)

}  // namespace BaseCore
