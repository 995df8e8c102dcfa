/*
 * Combines the fade groups on an object and its ancestors into one opacity and two flags. The full
 * resolve recurses up to the root, then applies the single-object step on the way back down.
 */
#include "engine/ui/fade_group.h"

#include <algorithm>

namespace engine {

void FadeGroup::SetAlpha(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

FadeState ResolveFadeGroups(const GameObject& object) {
  const Transform* parent = object.transform().parent();
  // Above a root, the default state (opacity 1, both flags true) changes nothing when combined.
  return CombineFadeGroups(parent ? ResolveFadeGroups(parent->gameObject()) : FadeState{}, object);
}

FadeState CombineFadeGroups(FadeState above, const GameObject& object) {
  FadeState own;
  bool ignoreAbove = false;
  // By registered type, not dynamic_cast: the interface walks ask every object each frame.
  static const TypeInfo& groupType = TypeRegistry::Get<FadeGroup>();
  for (const auto& component : object.components()) {
    // A group skipped here also loses its say in ignoring the groups above.
    if (!component->type().IsA(groupType) || !component->isActiveAndEnabled()) continue;
    const auto* group = static_cast<const FadeGroup*>(component.get());
    own.alpha *= group->alpha();
    own.interactable = own.interactable && group->interactable();
    own.blocksRaycasts = own.blocksRaycasts && group->blocksRaycasts();
    ignoreAbove = ignoreAbove || group->ignoreParentGroups();
  }
  // One ignoring group drops everything above, but all enabled groups on this object still count:
  // with 0.5 above and 0.4 here, the opacity is 0.4 instead of 0.2.
  if (ignoreAbove) return own;
  return {above.alpha * own.alpha, above.interactable && own.interactable,
          above.blocksRaycasts && own.blocksRaycasts};
}

}  // namespace engine

namespace engine {

void FadeGroup::Reflect(::engine::TypeBuilder<FadeGroup>& type) {
  type.Field("alpha", &FadeGroup::alpha_)
      .Field("interactable", &FadeGroup::interactable_)
      .Field("blocksRaycasts", &FadeGroup::blocksRaycasts_)
      .Field("ignoreParentGroups", &FadeGroup::ignoreParentGroups_)
      .Operation("SetAlpha", &FadeGroup::SetAlpha)
      .Operation("SetInteractable", &FadeGroup::SetInteractable)
      .Operation("SetBlocksRaycasts", &FadeGroup::SetBlocksRaycasts);
}

}  // namespace engine
