#pragma once

#include "engine/core/game_object.h"

namespace engine {

// A group of user-interface elements faded and switched together: everything under the group's
// object takes its opacity, and its flags decide whether buttons under it respond
// (interactable) and whether its elements catch touches at all (blocksRaycasts; when off,
// touches go through to whatever lies below). Nested groups multiply their opacities and
// combine their flags with AND, up to a group that ignores the groups above it.
class FadeGroup : public Component {
  ENGINE_TYPE(FadeGroup);

  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);  // clamped to 0..1
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};
ENGINE_REGISTER(FadeGroup)

// What the enabled groups on an object and its ancestors add up to.
struct FadeState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
FadeState ResolveFadeGroups(const GameObject& object);
// The state under the object, given the state its parent lies in: what walking the tree down
// adds at each object.
FadeState CombineFadeGroups(FadeState above, const GameObject& object);

}  // namespace engine
