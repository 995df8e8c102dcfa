#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"
#include "engine/routine/routine.h"
#include "game/ui/UILevelProgress.h"

namespace Game {

// The location skin of the levels: one shared world material whose texture holds every look
// side by side, shifted to the current one. Every stage of completed normal levels moves to the
// next look, after the last one back to the first. The counters live in the player state.
class LevelSkinManager : public engine::Component {
  ENGINE_TYPE(LevelSkinManager);

  // The widget learns of a completed stage only after the new look has shown for this long.
  static constexpr float kProgressCompletedDelay = 0.4f;

  // Shifts the world texture to the look of skin `id`.
  void SwitchLocationSkin(int id);
  // Sprites of the current skin and of the one after it (the first after the last).
  const std::string& GetIconCurrentLevel() const;
  const std::string& GetIconNextLevel() const;
  // Back to the first stage and skin of the player state, announced so the first skin shows.
  void ResetProgress();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // With true a normal level was completed; with false the current skin is applied again.
  void HandlerProgressLevelSkinChanged(bool isUp);
  engine::Routine ProgressCompleted();
  void UpdateProgressWidget();
  // The icon of skin `id`; the first icon for a skin the list does not hold.
  const std::string& IconOf(int id) const;

  engine::Ref<engine::Material> _materialWorld;
  // Both indexed by skin number, at least maxSkins entries each; a skin beyond them shows as the
  // first.
  std::vector<glm::vec2> _offsetSkins;
  std::vector<std::string> _iconsProgress;
  engine::Ref<UI::UILevelProgress> _uiLevelProgress;
};
ENGINE_REGISTER(LevelSkinManager)

}  // namespace Game
