#include "engine/ui/fade_group.h"

#include <algorithm>

namespace engine {

void FadeGroup::SetAlpha(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

FadeState ResolveFadeGroups(const GameObject& object) {
  FadeState state;
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    bool stop = false;
    for (const FadeGroup* group : at->gameObject().GetComponents<FadeGroup>()) {
      if (!group->isActiveAndEnabled()) continue;
      state.alpha *= group->alpha();
      state.interactable = state.interactable && group->interactable();
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
      stop = stop || group->ignoreParentGroups();
    }
    if (stop) break;
  }
  return state;
}

}  // namespace engine
