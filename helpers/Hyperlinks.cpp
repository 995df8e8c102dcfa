/*
 * Passes a link on to the scene's LinkOpener and keeps nothing itself, so empty links are refused
 * there, not here.
 */
#include "helpers/Hyperlinks.h"

#include "engine/core/scene.h"
#include "helpers/LinkOpener.h"

namespace EngineHelpers {

void Hyperlinks::OpenHyperlinks(std::string url) {
  scene().GetSystem<LinkOpener>().Open(url);
}

}  // namespace EngineHelpers

namespace EngineHelpers {

void Hyperlinks::Reflect(::engine::TypeBuilder<Hyperlinks>& type) {
  type.Operation("OpenHyperlinks", &Hyperlinks::OpenHyperlinks);
}

}  // namespace EngineHelpers
