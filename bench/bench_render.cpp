// What drawing ten zombies of forty skinned parts costs the window renderer, against the same
// parts drawn rigidly: skinning is one bone matrix per part and draw, so the two should be close.
// Offscreen on whatever GL the machine has (llvmpipe on the build machine, where rasterising
// dominates); each iteration moves every bone, draws and waits for the GL to finish.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace {

using namespace engine;

constexpr int kZombies = 10;
constexpr int kPartsPerZombie = 40;

// A rounded part of about two hundred vertices, hanging below its bone.
void MakePartMesh(Mesh& mesh, bool skinned) {
  constexpr int kRings = 8, kSegments = 12;
  std::vector<glm::vec3> positions;
  std::vector<uint32_t> indices;
  for (int ring = 0; ring <= kRings; ++ring) {
    const float polar = 3.14159265f * ring / kRings;
    for (int segment = 0; segment <= kSegments; ++segment) {
      const float around = 6.2831853f * segment / kSegments;
      positions.emplace_back(0.05f * std::sin(polar) * std::cos(around),
                             -0.1f - 0.1f * std::cos(polar),
                             0.05f * std::sin(polar) * std::sin(around));
    }
  }
  for (int ring = 0; ring < kRings; ++ring)
    for (int segment = 0; segment < kSegments; ++segment) {
      const uint32_t a = ring * (kSegments + 1) + segment, b = a + 1;
      const uint32_t c = a + kSegments + 1, d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  std::vector<int> bones;
  std::vector<BindPose> bindPoses;
  if (skinned) {
    bones.assign(positions.size(), 0);
    bindPoses.emplace_back();
  }
  mesh.SetData(std::move(positions), std::move(indices), {}, {}, std::move(bones),
               std::move(bindPoses));
}

void DrawZombies(benchmark::State& state, bool skinned) {
  WindowOptions options;
  options.offscreen = true;
  options.width = 540;
  options.height = 960;
  Result<std::unique_ptr<Window>> opened = Window::Open(options);
  if (!opened) {
    state.SkipWithError(opened.error().c_str());
    return;
  }
  std::unique_ptr<Window> window = std::move(opened).value();
  Application app(std::make_unique<FixedTimeSource>(1.0f / 60.0f));
  Scene& scene = app.scene();
  GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag(Camera::kMainCameraTag);
  cameraObject.transform().SetPosition({0, 1, -6});
  cameraObject.AddComponent<Camera>();
  scene.CreateObject("Sun").AddComponent<Light>();

  Mesh mesh;
  MakePartMesh(mesh, skinned);
  std::vector<Transform*> bones;
  for (int zombie = 0; zombie < kZombies; ++zombie) {
    for (int part = 0; part < kPartsPerZombie; ++part) {
      GameObject& bone = scene.CreateObject("Bone");
      bone.transform().SetPosition({zombie * 0.6f - 2.7f, 0.05f * part, 0.1f * (part % 4)});
      bones.push_back(&bone.transform());
      GameObject& object = scene.CreateObject("Part");
      if (skinned) {
        auto& renderer = object.AddComponent<SkinnedMeshRenderer>();
        renderer.SetMesh(&mesh);
        renderer.SetBones({Ref<Transform>(&bone.transform())});
      } else {
        object.transform().SetParent(&bone.transform(), false);
        object.AddComponent<MeshRenderer>().SetMesh(&mesh);
      }
    }
  }

  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.01f;
    for (Transform* bone : bones)
      bone->SetRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)));
    window->renderer().Draw(scene);
    glFinish();
  }
  state.counters["parts"] = static_cast<double>(bones.size());
}

void BM_SkinnedParts(benchmark::State& state) {
  DrawZombies(state, true);
}
void BM_RigidParts(benchmark::State& state) {
  DrawZombies(state, false);
}
BENCHMARK(BM_SkinnedParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RigidParts)->Unit(benchmark::kMillisecond);

}  // namespace
