#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/garage/UpgradeScreen.h"

namespace Game::Garage {

// The garage scene part created from its template at start-up. Its showcase and turning on and
// off come with the garage.
class Garage : public engine::Component {
  ENGINE_TYPE(Garage) { type.Field("_upgradeScreen", &Garage::_upgradeScreen); }

  ::Game::Garage::UpgradeScreen* UpgradeScreen() const { return _upgradeScreen.Get(); }
  ::Game::Garage::UpgradeScreen* GetUpgradeScreen() const { return _upgradeScreen.Get(); }

 private:
  engine::Ref<::Game::Garage::UpgradeScreen> _upgradeScreen;
};
ENGINE_REGISTER(Garage)

}  // namespace Game::Garage
