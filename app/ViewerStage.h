#pragma once

namespace engine {
class AssetStore;
class Scene;
}  // namespace engine

namespace app {

// The plain stage the developer viewers show their subject on: a wide ground to stand and fall on,
// a concrete floor under it and a low sun from behind the camera's left.
void BuildViewerStage(engine::Scene& scene, engine::AssetStore& assets);

}  // namespace app
