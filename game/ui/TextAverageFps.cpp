/*
 * Refreshes a label with the average frame rate at a fixed interval, in a routine that loops
 * without end.
 */
#include "game/ui/TextAverageFps.h"

#include <string>

#include "core/Controllers.h"
#include "core/analytics/FpsAnalytics.h"

namespace Game::UI {

void TextAverageFps::Start() {
  StartRoutine(Refresh());
}

engine::Routine TextAverageFps::Refresh() {
  for (;;) {
    // Waiting comes first, so the label keeps its initial text for one interval.
    co_await engine::WaitSeconds(kInterval);
    // Looked up on each pass, so a source that appears later is picked up.
    const BaseCore::FpsAnalytics* fps = BaseCore::Controllers::FpsAnalytics.Get();
    if (_text && fps) _text->SetText(std::to_string(fps->GetAverageFps()));
  }
}

}  // namespace Game::UI

namespace Game::UI {

void TextAverageFps::Reflect(::engine::TypeBuilder<TextAverageFps>& type) {
  type.Field("_text", &TextAverageFps::_text);
}

}  // namespace Game::UI
