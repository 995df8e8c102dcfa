/*
 * Feeds SDL events and frame times to Dear ImGui and shows them with the scene tree in one window.
 * Build lays the window out and sets built_; Render draws that layout once and clears the flag, so
 * a Render without a new Build draws nothing. Create sets up the ImGui context and both backends,
 * which the other calls rely on.
 */
#include "engine/window/dev_overlay.h"

#include <algorithm>
#include <numeric>
#include <string>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/platform/screen.h"
#include "engine/window/draw_counter.h"

namespace engine {
namespace {

// Recurses through the children of open nodes only. The "[parent inactive]" suffix appears when
// the object's own flag is on but its hierarchy is off.
void ShowObject(const GameObject& object) {
  const bool active = object.activeInHierarchy();
  if (!active) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
  const std::string label = object.name() + (object.activeSelf() ? "" : "  [inactive]") +
                            (active || !object.activeSelf() ? "" : "  [parent inactive]");
  // The object's address is the node's id, so objects that share a name open and close separately.
  const bool open = ImGui::TreeNodeEx(static_cast<const void*>(&object), 0, "%s", label.c_str());
  // Popped before the early return, so the push is matched on both paths and the grey does not
  // spread to the children.
  if (!active) ImGui::PopStyleColor();
  if (!open) return;
  for (const auto& component : object.components()) {
    const std::string name = component->type().name;
    ImGui::BulletText("%s%s", name.c_str(), component->enabled() ? "" : "  (disabled)");
  }
  for (const Transform* child : object.transform().children())
    ShowObject(child->gameObject());
  ImGui::TreePop();
}

}  // namespace

// Each failure undoes the steps already taken, in reverse order, because no DevOverlay exists yet
// whose destructor could do it.
Result<std::unique_ptr<DevOverlay>> DevOverlay::Create(SDL_Window* window, SDL_GLContext context) {
  using Made = Result<std::unique_ptr<DevOverlay>>;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // No imgui.ini in the working folder.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, context)) {
    ImGui::DestroyContext();
    return Made::Failure("developer overlay: the SDL backend of Dear ImGui does not start");
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330")) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return Made::Failure("developer overlay: the OpenGL backend of Dear ImGui does not start");
  }
  return std::unique_ptr<DevOverlay>(new DevOverlay());
}

DevOverlay::~DevOverlay() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DevOverlay::Capture(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  // ImGui has seen the event by now whatever is returned. Mouse button releases have no case, so
  // they reach the game.
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

// A ring buffer: nextFrame_ is the slot to write next and, once the buffer is full, also the
// oldest sample. After slot 239 it wraps to 0, while recorded_ stays at 240.
void DevOverlay::RecordFrameTime(float milliseconds) {
  frameTimes_[nextFrame_] = milliseconds;
  nextFrame_ = (nextFrame_ + 1) % kHistory;
  recorded_ = std::min(recorded_ + 1, kHistory);
}

void DevOverlay::Build(Application& app) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();

  // Between a portrait HUD's top rows (level, coins, health: the top sixth) and the aim in the
  // middle, see-through, so the game's own readouts stay readable beside it.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(8, display.y * 0.19f), ImGuiCond_FirstUseEver);
  // On a display 500 wide this gives 280; from about 536 upwards the cap of 300 holds.
  ImGui::SetNextWindowSize(ImVec2(std::min(300.0f, display.x * 0.56f), display.y * 0.26f),
                           ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.55f);
  ImGui::Begin("Developer (F1)");
  // The history fills up from the start of the buffer.
  const auto begin = frameTimes_.begin();
  const auto end = begin + recorded_;
  // The newest sample sits just before nextFrame_; adding kHistory keeps the index from going
  // negative, so nextFrame_ = 0 reads slot 239.
  const float last = recorded_ ? frameTimes_[(nextFrame_ + kHistory - 1) % kHistory] : 0.0f;
  // With no samples, max_element would return end, which must not be dereferenced, and the mean
  // would divide by zero.
  const float worst = recorded_ ? *std::max_element(begin, end) : 0.0f;
  const float mean = recorded_ ? std::accumulate(begin, end, 0.0f) / recorded_ : 0.0f;
  ImGui::Text("frame %.2f ms  mean %.2f ms  worst %.2f ms", last, mean, worst);
  ImGui::Text("%d draw calls", DrawCounter::calls());
  // Starting at nextFrame_ puts the oldest sample on the left; until the buffer is full, its
  // unused zero slots show there. The scale reaches at least 1 ms.
  ImGui::PlotLines("##frames", frameTimes_.data(), kHistory, nextFrame_, nullptr, 0.0f,
                   std::max(worst, 1.0f), ImVec2(-1, 60));
  Scene& scene = app.scene();
  if (const Screen* screen = scene.FindSystem<Screen>())
    ImGui::Text("screen %d x %d, target %d fps, vsync %d", screen->width(), screen->height(),
                screen->targetFrameRate(), screen->vSyncCount());
  ImGui::Text("time %.2f s  scale %.2f  frame %lld%s", scene.clock().time(),
              scene.clock().timeScale(), static_cast<long long>(scene.clock().frameCount()),
              app.paused() ? "  (paused)" : "");
  ImGui::Separator();
  ImGui::Text("%zu objects", scene.objectCount());
  for (const Transform* root : scene.roots())
    ShowObject(root->gameObject());
  ImGui::End();

  // This only finishes the draw lists; the GL work waits for DevOverlay::Render.
  ImGui::Render();
  built_ = true;
}

void DevOverlay::Render() {
  if (!built_) return;
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  built_ = false;
}

}  // namespace engine
