/*
 * Holds the screenshots still to be taken. The caller asks Due, draws the frame only if a shot is
 * due, then calls TakeDue with the same game time.
 */
#include "app/Screenshots.h"

#include <algorithm>
#include <utility>

#include "engine/core/clock.h"
#include "engine/window/gl_renderer.h"

namespace app {
namespace {

bool Reached(const ScreenshotRequest& request, double gameTime) {
  return gameTime + engine::kTimeTolerance >= request.at;
}

}  // namespace

ScreenshotSchedule::ScreenshotSchedule(std::vector<ScreenshotRequest> requests)
    : pending_(std::move(requests)) {}

bool ScreenshotSchedule::Due(double gameTime) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const ScreenshotRequest& request) { return Reached(request, gameTime); });
}

engine::Status ScreenshotSchedule::TakeDue(double gameTime, const engine::GLRenderer& renderer) {
  engine::Status result;
  for (const ScreenshotRequest& request : pending_) {
    if (!Reached(request, gameTime)) continue;
    engine::Status saved = renderer.SaveScreenshot(request.file);
    // Keeps the first error, yet the remaining due shots are still tried.
    if (!saved.ok() && result.ok()) result = saved;
  }
  // Removed after the loop, since erasing inside it would invalidate the iteration. The same test
  // and time pick exactly the shots tried above.
  std::erase_if(pending_,
                [&](const ScreenshotRequest& request) { return Reached(request, gameTime); });
  return result;
}

}  // namespace app
