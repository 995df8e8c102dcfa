#include "helpers/Hyperlinks.h"

#include "engine/core/scene.h"
#include "helpers/LinkOpener.h"

namespace EngineHelpers {

void Hyperlinks::OpenHyperlinks(std::string url) {
  scene().GetSystem<LinkOpener>().Open(url);
}

}  // namespace EngineHelpers
