/*
 * Leaves a series of fading mesh copies behind an object. StartTrail, called by Update or from
 * outside, starts the ActivateTrail routine, which calls SpawnImages at a fixed interval until its
 * time is used up. Each copy is a scene object with a timed removal, and FadeOut lowers a material
 * value on it meanwhile. The flag _isTrailActive spans the run and keeps trails from overlapping.
 */
#include "game/MeshTrail.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/input.h"

namespace Game {

void MeshTrail::Update() {
  if (scene().GetSystem<engine::Input>().GetKeyDown(engine::Key::Space)) StartTrail();
}

void MeshTrail::StartTrail() {
  // A call during a running trail is dropped; it does not lengthen the trail.
  if (_isTrailActive) return;
  _isTrailActive = true;
  StartRoutine(ActivateTrail(_activeTime));
}

engine::Routine MeshTrail::ActivateTrail(float timeActive) {
  while (timeActive > 0.0f) {
    // The time is taken off before the wait, so a partial interval still gives a batch: 0.5 s at a
    // rate of 0.2 goes 0.3, 0.1, -0.1 and spawns three.
    timeActive -= _meshRefreshRate;
    SpawnImages();
    co_await engine::WaitSeconds(_meshRefreshRate);
  }
  _isTrailActive = false;
}

void MeshTrail::SpawnImages() {
  const engine::Transform& spawn = _positionToSpawn ? *_positionToSpawn : transform();
  for (size_t i = 0; i < _meshRenderers.size(); ++i) {
    const engine::MeshRenderer* source = _meshRenderers[i].Get();
    if (!source) continue;
    const engine::MeshRenderer* shape =
        i < _meshFilters.size() && _meshFilters[i] ? _meshFilters[i].Get() : source;
    engine::GameObject& image = scene().CreateObject("MeshTrailImage");
    image.transform().SetPosition(spawn.position());
    image.transform().SetRotation(spawn.rotation());
    image.transform().SetLocalScale(source->transform().lossyScale() * kImageScale);
    engine::MeshRenderer& renderer = image.AddComponent<engine::MeshRenderer>();
    if (shape->mesh())
      renderer.SetMesh(shape->mesh());
    else
      renderer.SetPrimitive(shape->primitive());
    renderer.SetCastShadows(false);
    // Without _mat no fade runs, and the image simply disappears after _meshDestroyDelay.
    if (_mat) {
      renderer.SetSharedMaterial(_mat.Get());
      StartRoutine(FadeOut(&renderer));
    }
    scene().Destroy(image, _meshDestroyDelay);
  }
}

// The loop also ends when the image is destroyed and the reference turns empty. At the default
// rates a value of 1.0 needs about ten steps of 0.05 s, close to the 0.5 s an image lives.
engine::Routine MeshTrail::FadeOut(engine::Ref<engine::MeshRenderer> renderer) {
  // Each image fades its own copy of the material, so older images are fainter.
  while (renderer) {
    engine::Material& material = renderer->material();
    const float value = material.GetFloat(_shaderVarRef);
    if (value <= 0.0f) co_return;
    material.SetFloat(_shaderVarRef, value - _shaderVarRate);
    co_await engine::WaitSeconds(_shaderVarRefreshRate);
  }
}

}  // namespace Game

namespace Game {

void MeshTrail::Reflect(::engine::TypeBuilder<MeshTrail>& type) {
  type.Field("_activeTime", &MeshTrail::_activeTime)
      .Field("_meshRefreshRate", &MeshTrail::_meshRefreshRate)
      .Field("_meshDestroyDelay", &MeshTrail::_meshDestroyDelay)
      .Field("_positionToSpawn", &MeshTrail::_positionToSpawn)
      .Field("_meshRenderers", &MeshTrail::_meshRenderers)
      .Field("_meshFilters", &MeshTrail::_meshFilters)
      .Field("_mat", &MeshTrail::_mat)
      .Field("_shaderVarRef", &MeshTrail::_shaderVarRef)
      .Field("_shaderVarRate", &MeshTrail::_shaderVarRate)
      .Field("_shaderVarRefreshRate", &MeshTrail::_shaderVarRefreshRate)
      .Operation("StartTrail", &MeshTrail::StartTrail);
}

}  // namespace Game
