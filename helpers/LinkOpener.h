#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_system.h"

namespace engine {
class Scene;
}

namespace EngineHelpers {

// The platform's link opener. A front end able to open links (the phone's browser, the
// desktop's) installs its opener; without one a request is only kept in the record, as the
// other platform stand-ins do, so headless runs and tests can see what was asked for.
class LinkOpener : public engine::SceneSystem {
 public:
  explicit LinkOpener(engine::Scene&) {}

  void SetOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }
  // An empty link is refused with a warning.
  void Open(const std::string& url);

  // Every link asked for, in order.
  const std::vector<std::string>& requested() const { return requested_; }

 private:
  std::function<void(const std::string&)> opener_;
  std::vector<std::string> requested_;
};

}  // namespace EngineHelpers
