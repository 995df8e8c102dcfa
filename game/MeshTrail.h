#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"

namespace engine {
class Transform;
}

namespace Game {

// After-images of the blade: while a trail runs (the space key starts one), copies of the
// blade's meshes are left behind at `_positionToSpawn`, fading out and vanishing.
class MeshTrail : public engine::Component {
  ENGINE_TYPE(MeshTrail);

  static constexpr float kImageScale = 0.95f;

  bool IsTrailActive() const { return _isTrailActive; }
  // Runs a trail for `_activeTime` seconds unless one runs already.
  void StartTrail();

 protected:
  void Update() override;

 private:
  engine::Routine ActivateTrail(float timeActive);
  engine::Routine FadeOut(engine::Ref<engine::MeshRenderer> renderer);
  void SpawnImages();

  float _activeTime = 2.0f;
  float _meshRefreshRate = 0.1f;
  float _meshDestroyDelay = 0.5f;
  engine::Ref<engine::Transform> _positionToSpawn;
  // The renderers copied; the matching entry of `_meshFilters`, when set, gives the mesh drawn.
  std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderers;
  std::vector<engine::Ref<engine::MeshRenderer>> _meshFilters;
  engine::Ref<engine::Material> _mat;
  std::string _shaderVarRef = "_Alpha";
  float _shaderVarRate = 0.1f;
  float _shaderVarRefreshRate = 0.05f;
  bool _isTrailActive = false;
};
ENGINE_REGISTER(MeshTrail)

}  // namespace Game
