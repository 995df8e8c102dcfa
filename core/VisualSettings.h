#pragma once

#include "core/GameMaterials.h"
#include "core/ISettings.h"
#include "engine/core/color.h"
#include "engine/core/type_registry.h"

namespace BaseCore {

// Shared materials and the colours of dead enemy parts. Authored only: nothing of it is stored,
// so its persistence operations have nothing to do.
struct VisualSettings : public ISettings {
  ENGINE_TYPE(VisualSettings);

  BaseCore::GameMaterials GameMaterials;
  engine::Color ColorOfDeadPartsSkin{0.5f, 0.5f, 0.5f, 1.0f};
  engine::Color ColorOfDeadPartsBone{0.5f, 0.5f, 0.5f, 1.0f};

  void Save() override {}
  void Load() override {}
  void Reset() override {}
};

}  // namespace BaseCore
