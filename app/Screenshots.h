#pragma once

#include <vector>

#include "app/CommandLine.h"
#include "engine/core/result.h"

namespace engine {
class GLRenderer;
}

namespace app {

// The screenshots a run was asked for, each taken at the first frame whose game time reaches
// its time.
class ScreenshotSchedule {
 public:
  explicit ScreenshotSchedule(std::vector<ScreenshotRequest> requests);

  bool empty() const { return pending_.empty(); }
  bool Due(double gameTime) const;
  // Writes every shot due at this game time from the renderer's last frame. The error names
  // the file; the shots that failed are not tried again.
  engine::Status TakeDue(double gameTime, const engine::GLRenderer& renderer);
  // Shots the run ended before.
  const std::vector<ScreenshotRequest>& pending() const { return pending_; }

 private:
  std::vector<ScreenshotRequest> pending_;
};

}  // namespace app
