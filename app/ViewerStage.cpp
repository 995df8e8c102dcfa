/*
 * Sets up the same plain surroundings for each viewer: something to collide with, something to see
 * and a light. The ground has only a collider and the floor only a renderer.
 */
#include "app/ViewerStage.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace app {

void BuildViewerStage(engine::Scene& scene, engine::AssetStore& assets) {
  engine::GameObject& ground = scene.CreateObject("Ground");
  // The box is 1 high and centred at -0.5, so its top lies at y = 0.
  ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(40.0f, 1.0f, 40.0f));
  engine::GameObject& floor = scene.CreateObject("Floor");
  auto& floorRenderer = floor.AddComponent<engine::MeshRenderer>();
  floorRenderer.SetPrimitive(engine::PrimitiveMesh::Plane);
  floor.transform().SetLocalScale(glm::vec3(3.0f, 1.0f, 3.0f));
  // A material that fails to load is passed over and the floor stays without it.
  if (auto concrete = assets.Load<engine::Material>("materials/concrete.json"))
    floorRenderer.SetSharedMaterial(concrete.value());
  engine::GameObject& sun = scene.CreateObject("Sun");
  sun.AddComponent<engine::Light>().SetLightType(engine::LightType::Directional);
  sun.transform().SetEulerAngles(glm::vec3(50.0f, 150.0f, 0.0f));
}

}  // namespace app
