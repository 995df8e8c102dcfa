// What drawing costs the window renderer, offscreen on whatever GL the machine has (Mesa's
// llvmpipe on the build machine, where rasterising dominates).
//
// - Ten zombies of forty skinned parts against the same parts drawn rigidly: skinning is one
//   bone matrix per part and draw, so the two should be close. Each iteration moves every bone,
//   draws and waits for the GL to finish.
// - What a merged body costs: tearing a part off (the rebuild without it), and a frame in which
//   nothing changed (the check).
// - The busiest checkpoint of the shipped levels as the game draws it: the autoplay bot fights
//   there (set up as bench_checkpoint does) and every frame of the fight is drawn at 540 x 960
//   and waited for. It prints the draw calls of a frame and the time a frame takes to draw
//   (the simulation not counted), medians over the fight.
//
//   bench_render [--benchmark_...] [--checkpoint-only] [--fight-seconds S]   (default 20 s)
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "bench/busiest_checkpoint.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_merge.h"
#include "engine/window/gl_renderer.h"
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

// A merged body of forty skinned parts of about a hundred vertices on fifteen bones in three
// looks, as a zombie has; with `rigidParts`, that many built-in shapes riding on the bones too (its
// guts and what it wears) and as many loose pieces waiting off the body, each on its own transform.
class MergedBody {
 public:
  explicit MergedBody(int rigidParts = 0) {
    MakePartMesh(mesh_, true);
    for (const char* texture : {"palette", "face", ""}) {
      looks_.push_back(Material("Diffuse").Clone());
      looks_.back()->SetMainTexture(texture);
    }
    Scene& scene = app_.scene();
    std::vector<Transform*> bones;
    for (int bone = 0; bone < 15; ++bone) {
      bones.push_back(&scene.CreateObject("Bone").transform());
      bones.back()->SetPosition({0.0f, 0.1f * bone, 0.0f});
    }
    GameObject& body = scene.CreateObject("Body");
    merge_ = &body.AddComponent<SkinnedMeshMerge>();
    for (int part = 0; part < kPartsPerZombie; ++part) {
      auto& renderer =
          scene.CreateObject("Part", &body.transform()).AddComponent<SkinnedMeshRenderer>();
      renderer.SetMesh(&mesh_);
      renderer.SetBones({Ref<Transform>(bones[static_cast<size_t>(part % 15)])});
      renderer.SetSharedMaterial(looks_[static_cast<size_t>(part % 3)].get());
      parts_.push_back(&renderer);
    }
    std::vector<Renderer*> all(parts_.begin(), parts_.end());
    for (int part = 0; part < rigidParts; ++part) {
      Transform* bone = bones[static_cast<size_t>(part % 15)];
      auto& worn = scene.CreateObject("Worn", bone).AddComponent<MeshRenderer>();
      worn.SetPrimitive(part % 2 ? PrimitiveMesh::Capsule : PrimitiveMesh::Box);
      worn.SetSharedMaterial(looks_[2].get());
      all.push_back(&worn);
      auto& piece = scene.CreateObject("Piece").AddComponent<MeshRenderer>();
      piece.SetMesh(&mesh_);
      piece.SetSharedMaterial(looks_[static_cast<size_t>(part % 3)].get());
      pieces_.push_back(&piece);
    }
    merge_->Merge(all);
  }

  SkinnedMeshMerge& merge() { return *merge_; }
  const std::vector<SkinnedMeshRenderer*>& parts() const { return parts_; }
  const std::vector<MeshRenderer*>& pieces() const { return pieces_; }

 private:
  Application app_{std::make_unique<FixedTimeSource>(1.0f / 60.0f)};
  Mesh mesh_;
  std::vector<std::shared_ptr<Material>> looks_;
  SkinnedMeshMerge* merge_ = nullptr;
  std::vector<SkinnedMeshRenderer*> parts_;
  std::vector<MeshRenderer*> pieces_;
};

// What a torn part costs: released and the body rebuilt without it, per iteration (a blast
// tearing many parts at once costs one rebuild in that frame).
void BM_TearFromMergedBody(benchmark::State& state) {
  MergedBody body;
  size_t next = 0;
  for (auto _ : state) {
    if (next == body.parts().size()) {
      state.PauseTiming();
      body.merge().Merge(body.parts());
      next = 0;
      state.ResumeTiming();
    }
    body.merge().Release(*body.parts()[next++]);
    body.merge().Refresh();
  }
}
BENCHMARK(BM_TearFromMergedBody)->Unit(benchmark::kMicrosecond);

// What a torn part costs a body that also draws eleven rigid parts and its torn pieces: the
// skin released and the piece taken in, one rebuild.
void BM_TearIntoLoosePieces(benchmark::State& state) {
  constexpr int kRigid = 11;
  MergedBody body(kRigid);
  size_t next = 0;
  for (auto _ : state) {
    if (next == body.pieces().size()) {
      state.PauseTiming();
      for (MeshRenderer* piece : body.pieces()) {
        body.merge().Release(*piece);
        piece->SetEnabled(true);
      }
      body.merge().Merge(body.parts());
      next = 0;
      state.ResumeTiming();
    }
    body.merge().Release(*body.parts()[next]);
    body.merge().Take(*body.pieces()[next++]);
    body.merge().Refresh();
  }
}
BENCHMARK(BM_TearIntoLoosePieces)->Unit(benchmark::kMicrosecond);

// What a merged body costs a frame in which nothing about its parts changed: the check.
void BM_MergedBodyUnchangedFrame(benchmark::State& state) {
  MergedBody body(static_cast<int>(state.range(0)));
  for (auto _ : state)
    body.merge().Refresh();
  state.counters["rigid parts"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_MergedBodyUnchangedFrame)->Arg(0)->Arg(11)->Unit(benchmark::kMicrosecond);

// Draws the busiest checkpoint's fight for up to `fightSeconds` of game time; false when it
// cannot be set up.
bool DrawBusiestCheckpoint(double fightSeconds) {
  WindowOptions options;
  options.offscreen = true;
  options.width = 540;
  options.height = 960;
  options.renderer.assetsFolder = GRAVERUN_ASSETS_DIR;
  Result<std::unique_ptr<Window>> opened = Window::Open(options);
  if (!opened) {
    std::fprintf(stderr, "bench_render: no offscreen renderer: %s\n", opened.error().c_str());
    return false;
  }
  std::unique_ptr<Window> window = std::move(opened).value();
  std::unique_ptr<bench::CheckpointFight> fight = bench::CheckpointFight::Start("bench_render");
  if (!fight || !fight->WalkToTheStand()) return false;
  Application& app = fight->application();
  const bench::Stand& stand = fight->stand();
  std::printf("busiest checkpoint: %s of %s, %d zombies\n", stand.name.c_str(), stand.level.c_str(),
              stand.zombies);

  std::vector<double> drawCalls;
  std::vector<double> frameMs;
  const double fightStart = app.clock().time();
  while (app.clock().time() - fightStart < fightSeconds && fight->FightGoesOn()) {
    app.RunFrame();
    const auto before = std::chrono::steady_clock::now();
    window->renderer().Draw(app.scene());
    window->renderer().Finish();
    frameMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count());
    drawCalls.push_back(window->renderer().lastFrameDrawCalls());
  }
  if (frameMs.empty()) {
    std::fprintf(stderr, "bench_render: the fight ended before a frame was drawn\n");
    return false;
  }
  std::sort(drawCalls.begin(), drawCalls.end());
  std::sort(frameMs.begin(), frameMs.end());
  std::printf("fight drawn: %zu frames (%.1f s of game time)\n", frameMs.size(),
              app.clock().time() - fightStart);
  std::printf("draw calls: %.0f (median; %.0f at most)\n", bench::Percentile(drawCalls, 0.5),
              drawCalls.back());
  std::printf("frame time: %.2f ms (median; 95th percentile %.2f ms)\n",
              bench::Percentile(frameMs, 0.5), bench::Percentile(frameMs, 0.95));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bool checkpointOnly = false;
  double fightSeconds = 20.0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--checkpoint-only") {
      checkpointOnly = true;
    } else if (arg == "--fight-seconds" && i + 1 < argc) {
      fightSeconds = std::atof(argv[++i]);
    } else {
      fightSeconds = -1.0;
      break;
    }
  }
  if (fightSeconds <= 0.0) {
    std::fprintf(stderr,
                 "usage: bench_render [--benchmark_...] [--checkpoint-only] "
                 "[--fight-seconds S > 0]\n");
    return 2;
  }
  if (!checkpointOnly) {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  return DrawBusiestCheckpoint(fightSeconds) ? 0 : 1;
}
