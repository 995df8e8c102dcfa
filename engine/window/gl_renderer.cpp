/*
 * Draws a scene into an offscreen frame, then copies that frame to the window or reads it back.
 * Draw sizes and binds the frame, runs the world passes for each camera, then lays the user
 * interface over the whole picture. The passes share two shader programs, one sprite batch and one
 * texture library, all owned by Parts. Present and Capture work from the stored frame, so they can
 * be called repeatedly after a single Draw, and both check the drawn flag first.
 */
#include "engine/window/gl_renderer.h"

#include <cmath>

#include "engine/window/gl_api.h"

#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/window/decal_pass.h"
#include "engine/window/draw_counter.h"
#include "engine/window/frame_target.h"
#include "engine/window/mesh_pass.h"
#include "engine/window/particle_pass.h"
#include "engine/window/physics_debug_pass.h"
#include "engine/window/render_view.h"
#include "engine/window/shader_program.h"
#include "engine/window/shaders.h"
#include "engine/window/shadow_pass.h"
#include "engine/window/sprite_batch.h"
#include "engine/window/text_cache.h"
#include "engine/window/texture_library.h"
#include "engine/window/ui_pass.h"

namespace engine {

// Member order matters: the passes are built from references to the programs, batch, textures and
// text cache, so those are declared first. They are then constructed before the passes and
// destroyed after them.
struct GLRenderer::Parts {
  Parts(const RendererOptions& options, ShaderProgram meshShader, ShaderProgram spriteShader,
        std::unique_ptr<TextCache> textCache)
      : options(options),
        meshProgram(std::move(meshShader)),
        spriteProgram(std::move(spriteShader)),
        text(std::move(textCache)),
        textures(options.assetsFolder),
        meshes(meshProgram, textures),
        shadows(spriteProgram, batch),
        decals(spriteProgram, batch, textures),
        particles(spriteProgram, batch, textures),
        physics(spriteProgram, batch, textures),
        ui(spriteProgram, batch, textures, *text) {}

  RendererOptions options;
  ShaderProgram meshProgram;
  ShaderProgram spriteProgram;
  std::unique_ptr<TextCache> text;
  TextureLibrary textures;
  SpriteBatch batch;
  MeshPass meshes;
  ShadowPass shadows;
  DecalPass decals;
  ParticlePass particles;
  PhysicsDebugPass physics;
  UIPass ui;
  FrameTarget frame;
  // Set by the first Draw; until then the frame holds no picture to present or capture.
  bool drawn = false;
};

namespace {

glm::vec3 Rgb(Color color) {
  return {color.r, color.g, color.b};
}

// The first active directional light in the scene's order wins; other light types and further
// directional lights are ignored.
SceneLight FindLight(const Scene& scene, Color ambient) {
  SceneLight light;
  light.ambient = Rgb(ambient);
  for (const Light* candidate : scene.FindObjectsOfType<Light>()) {
    if (!candidate->isActiveAndEnabled() || candidate->lightType() != LightType::Directional)
      continue;
    // Forward is the way the light travels, so its negation points from a surface towards the
    // light.
    light.toLight = -candidate->transform().forward();
    light.color = Rgb(candidate->color()) * candidate->intensity();
    return light;
  }
  // Without a light the scene is lit from above, a little from the front.
  light.toLight = glm::normalize(glm::vec3(0.3f, 1.0f, -0.45f));
  light.color = glm::vec3(0.9f);
  return light;
}

RenderView ViewOf(const Camera& camera) {
  RenderView view;
  view.view = camera.worldToCameraMatrix();
  // The view matrix stands on the right so that it applies first: world to camera, then camera to
  // clip space.
  view.viewProjection = camera.projectionMatrix() * view.view;
  const Transform& at = camera.transform();
  view.position = at.position();
  view.right = at.right();
  view.up = at.up();
  view.cullingMask = camera.cullingMask();
  return view;
}

// glClear obeys the depth mask, so depth writes are switched on first; if a pass had left them
// off, the old depth would survive.
void Clear(Color color, bool colorToo) {
  glDepthMask(GL_TRUE);
  glClearColor(color.r, color.g, color.b, 1.0f);
  glClear(colorToo ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
}

}  // namespace

// Stops at the first part that fails and returns its error. Parts is assembled only once both
// shaders and the text cache exist, and the locals release whatever was already built.
Result<std::unique_ptr<GLRenderer>> GLRenderer::Create(const RendererOptions& options) {
  using Made = Result<std::unique_ptr<GLRenderer>>;
  Result<ShaderProgram> mesh =
      ShaderProgram::Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
  if (!mesh) return Made::Failure(mesh.error());
  Result<ShaderProgram> sprite =
      ShaderProgram::Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
  if (!sprite) return Made::Failure(sprite.error());
  Result<std::unique_ptr<TextCache>> text =
      TextCache::Open(options.fontFile, options.fallbackFontFiles);
  if (!text) return Made::Failure(text.error());
  auto parts = std::make_unique<Parts>(options, std::move(mesh).value(), std::move(sprite).value(),
                                       std::move(text).value());
  return std::unique_ptr<GLRenderer>(new GLRenderer(std::move(parts)));
}

GLRenderer::GLRenderer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

// Defined here because unique_ptr needs the complete Parts type to delete it.
GLRenderer::~GLRenderer() = default;

glm::ivec2 GLRenderer::frameSize() const {
  return parts_->frame.size();
}

void GLRenderer::Draw(Scene& scene) {
  // A scene without a Screen system has never been shown: draw at the default screen size.
  const Screen fallback(scene);
  const Screen* screen = scene.FindSystem<Screen>();
  const Screen& shown = screen ? *screen : fallback;
  const glm::ivec2 size(shown.width(), shown.height());
  parts_->frame.Resize(size);
  parts_->frame.Bind();
  // Reset before the first clear and read after the user interface, so the count covers exactly
  // one Draw.
  DrawCounter::Reset();
  DrawCameras(scene);
  parts_->ui.Draw(scene, size);
  parts_->text->EndFrame();
  parts_->drawn = true;
  lastFrameDrawCalls_ = DrawCounter::calls();
}

void GLRenderer::DrawCameras(Scene& scene) {
  const Cameras* cameras = scene.FindSystem<Cameras>();
  const std::vector<Camera*> ordered = cameras ? cameras->InDrawOrder() : std::vector<Camera*>();
  // A missing Cameras system and one with no cameras to draw end the same way, with the whole
  // frame cleared to one colour.
  if (ordered.empty()) {
    Clear(parts_->options.noCameraColor, true);
    return;
  }
  const SceneLight light = FindLight(scene, parts_->options.ambientLight);
  const Camera* main = Camera::Main(scene);
  const glm::ivec2 size = parts_->frame.size();
  for (const Camera* camera : ordered) {
    // A camera drawing into part of the screen clears and draws only there.
    const glm::vec4 rect = camera->rect();
    // The rect is in fractions of the frame: x = 0.25 on a frame 1080 wide starts at pixel 270.
    const glm::ivec2 low(static_cast<int>(std::lround(rect.x * size.x)),
                         static_cast<int>(std::lround(rect.y * size.y)));
    const glm::ivec2 extent(camera->pixelWidth(), camera->pixelHeight());
    const bool partial = low != glm::ivec2(0) || extent != size;
    // Skipped before the scissor test is enabled, so this exit leaves no GL state to restore.
    if (extent.x <= 0 || extent.y <= 0) continue;
    glViewport(low.x, low.y, extent.x, extent.y);
    if (partial) {
      // The viewport does not limit glClear but the scissor box does; without it a partial camera
      // would wipe the rest of the frame.
      glEnable(GL_SCISSOR_TEST);
      glScissor(low.x, low.y, extent.x, extent.y);
    }
    switch (camera->clearFlags()) {
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor:
        Clear(camera->backgroundColor(), true);
        break;
      // Keeps the colours of earlier cameras but forgets their depth, so this camera's meshes are
      // not hidden behind what those drew.
      case CameraClearFlags::Depth:
        Clear(camera->backgroundColor(), false);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    const RenderView view = ViewOf(*camera);
    // Meshes go first so that the decals have surfaces to lie on.
    parts_->meshes.Draw(scene, view, light);
    parts_->shadows.Draw(scene, view);
    parts_->decals.Draw(scene, view);
    parts_->particles.Draw(scene, view);
    // Without a main camera the first in draw order takes its place, so the wireframes go through
    // one camera and not through each.
    if (physicsDebugView_ && (camera == main || (!main && camera == ordered.front())))
      parts_->physics.Draw(scene, view);
    // Left on, the box would also clip the next full-size camera and the user interface.
    if (partial) glDisable(GL_SCISSOR_TEST);
  }
  // The user interface is drawn next and covers the whole frame, not the last camera's part.
  glViewport(0, 0, size.x, size.y);
}

void GLRenderer::Present(glm::ivec2 windowSize) const {
  const glm::ivec2 size = parts_->frame.size();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, parts_->frame.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, windowSize.x, windowSize.y);
  if (!parts_->drawn) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  // Equal sizes copy pixel for pixel; otherwise linear filtering smooths the stretch. Width and
  // height scale separately, so a window of another shape distorts the picture.
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                    size == windowSize ? GL_NEAREST : GL_LINEAR);
  // Binds the window for both reading and drawing, so whatever is drawn next lands on top of the
  // copied frame.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderer::Finish() const {
  glFinish();
}

FramePixels GLRenderer::Capture() const {
  if (!parts_->drawn) return {};
  const glm::ivec2 size = parts_->frame.size();
  return ReadFramebuffer(parts_->frame.framebuffer(), size.x, size.y);
}

Status GLRenderer::SaveScreenshot(const std::filesystem::path& path) const {
  return WritePng(Capture(), path);
}

}  // namespace engine
