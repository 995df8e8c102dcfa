/*
 * Records each non-empty link, then hands it to the installed opener, if there is one.
 */
#include "helpers/LinkOpener.h"

#include "engine/core/log.h"

namespace EngineHelpers {

void LinkOpener::Open(const std::string& url) {
  if (url.empty()) {
    engine::LogWarning("links: asked to open an empty link");
    return;
  }
  // Recorded before the opener runs, so the record does not depend on it.
  requested_.push_back(url);
  if (opener_) opener_(url);
}

}  // namespace EngineHelpers
