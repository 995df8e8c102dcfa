/*
 * Draws small scenes off screen and judges the renderer by the pixels it reads back: meshes,
 * textures, blending, camera rects, canvas elements, particles, decals and skinned meshes. A test
 * fills the inherited scene through the fixture's helpers, calls Frame() to render it, then
 * samples the picture with AtScreenPoint, whose y grows upwards. Sample points come from fractions
 * of the screen, from GetScreenRect or from the main camera's WorldToScreenPoint. A test that
 * changes the scene must call Frame() again before it looks. Colours are compared with a
 * tolerance, and unlit materials are used where the exact colour matters.
 */
#include <stb_image_write.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/decal_projector.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/test_meshes.h"
#include "window_test_support.h"

namespace engine::testing {
namespace {

// Its red is low and its channels differ, so it passes neither Reddish nor Near against the pure
// colours drawn here. The blending tests work out their expected values from these numbers.
constexpr Color kBackground{0.1f, 0.15f, 0.25f, 1.0f};

// Each channel must agree on its own, limits included; alpha is ignored. The default of 0.06 is
// about 15 steps of an 8-bit channel.
bool Near(Color actual, Color expected, float tolerance = 0.06f) {
  return std::fabs(actual.r - expected.r) <= tolerance &&
         std::fabs(actual.g - expected.g) <= tolerance &&
         std::fabs(actual.b - expected.b) <= tolerance;
}

std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Loose enough for a lit red surface, whose brightness depends on the shading. White fails on
// green and blue, kBackground on red.
bool Reddish(Color c) {
  return c.r > 0.45f && c.g < 0.3f && c.b < 0.3f;
}

// The helpers return references into the scene, so a test can go on adjusting an object until it
// calls Frame().
class RenderTest : public OffscreenWindowTest {
 protected:
  // A camera 5 units in front of the origin, looking at it along +Z.
  Camera& AddCamera() {
    GameObject& object = scene.CreateObject("Main Camera");
    object.SetTag(Camera::kMainCameraTag);
    object.transform().SetPosition({0, 0, -5});
    Camera& camera = object.AddComponent<Camera>();
    // Clearing to a known colour lets a test prove that nothing was drawn at a point by finding
    // kBackground there.
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(kBackground);
    return camera;
  }

  // Colour and shader go into the renderer's own material. Tests that compare exact colours pass
  // "Unlit", so they need no light and shading cannot shift the result.
  MeshRenderer& AddShape(std::string name, PrimitiveMesh primitive, glm::vec3 position, Color color,
                         std::string shader = "Standard") {
    GameObject& object = scene.CreateObject(std::move(name));
    object.transform().SetPosition(position);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetPrimitive(primitive);
    Material& material = renderer.material();
    material.SetShader(std::move(shader));
    material.SetColor(color);
    return renderer;
  }

  // A 16 x 16 texture: red top-left, green top-right, blue bottom-left, yellow bottom-right.
  void WriteQuadrantTexture(const std::string& name, const std::string& folder = "textures") {
    constexpr int kSize = 16;
    std::vector<uint8_t> pixels;
    for (int row = 0; row < kSize; ++row) {
      for (int column = 0; column < kSize; ++column) {
        // The row adds 0 or 2 and the column 0 or 1: row 3, column 12 gives 0 + 1 = 1, green; row
        // 12, column 12 gives 2 + 1 = 3, yellow. Row 0 is the top of the image.
        const int quadrant = (row < kSize / 2 ? 0 : 2) + (column < kSize / 2 ? 0 : 1);
        const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
        const uint8_t* c = colours[quadrant];
        pixels.insert(pixels.end(), {c[0], c[1], c[2], 255});
      }
    }
    // The rows have no padding, so the stride is 16 * 4 = 64 bytes. A failed ASSERT here leaves
    // only this helper; the calling test runs on.
    ASSERT_TRUE(stbi_write_png((assets_ / folder / (name + ".png")).c_str(), kSize, kSize, 4,
                               pixels.data(), kSize * 4));
  }

  Canvas& AddCanvas() {
    Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
    // Three times the 360 x 640 screen on both axes, so lengths shrink to a third: 300 reference
    // pixels become 100 on screen.
    canvas.SetReferenceResolution({1080, 1920});
    return canvas;
  }

  // An element of `size` reference pixels whose centre sits at `anchor` of its parent.
  RectTransform& AddElement(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 size) {
    RectTransform& rect = CreateUIObject(scene, std::move(name), &parent);
    // With both anchors at one point the element does not stretch with its parent, so the size
    // delta is its whole size.
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({0, 0});
    return rect;
  }
};

TEST_F(RenderTest, DrawsTheSceneAndItsInterfaceAtTheRequestedSize) {
  AddCamera();
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetRotation(FromEulerDegrees({50, -30, 0}));
  sun.AddComponent<Light>();
  AddShape("Red box", PrimitiveMesh::Box, {0, 0, 0}, {0.9f, 0.1f, 0.1f});
  AddShape("Ball", PrimitiveMesh::Sphere, {-1.5f, 1.6f, 1}, {0.2f, 0.8f, 0.3f});
  AddShape("Pill", PrimitiveMesh::Capsule, {1.5f, 1.6f, 1}, {0.9f, 0.8f, 0.2f});
  AddShape("Post", PrimitiveMesh::Cylinder, {-1.5f, -1.2f, 1}, {0.3f, 0.5f, 0.9f});
  AddShape("Ground", PrimitiveMesh::Plane, {0, -2.5f, 4}, {0.5f, 0.5f, 0.5f});
  WriteQuadrantTexture("quadrants");
  MeshRenderer& poster = AddShape("Poster", PrimitiveMesh::Quad, {1.5f, -1.2f, 0}, Color::White());
  poster.material().SetMainTexture("quadrants");

  Canvas& canvas = AddCanvas();
  RectTransform& badge = AddElement("Badge", canvas.transform(), {0.2f, 0.9f}, {300, 150});
  badge.gameObject().AddComponent<Image>().SetColor({1, 0, 1, 1});
  RectTransform& label = AddElement("Label", canvas.transform(), {0.5f, 0.1f}, {1000, 200});
  Text& text = label.gameObject().AddComponent<Text>();
  text.SetFontSize(90);
  text.SetText("Score <color=#ffcc00>120</color> <b>bold</b>");

  const FramePixels frame = Frame();
  Keep(frame);
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  // Starting the product with a size_t keeps it in that type: 360 * 640 * 4 = 921600 bytes, four
  // per pixel.
  ASSERT_EQ(frame.rgba.size(), size_t{kWidth} * kHeight * 4);

  // Packs red, green and blue into one number and drops alpha. Flat fills alone would give only a
  // handful of colours; shading across the curved shapes is what takes the count past 200.
  std::set<uint32_t> colours;
  for (size_t i = 0; i < frame.rgba.size(); i += 4)
    colours.insert(frame.rgba[i] << 16 | frame.rgba[i + 1] << 8 | frame.rgba[i + 2]);
  EXPECT_GT(colours.size(), 200u);

  // The box is lit, so its exact shade is not fixed and only its redness is checked. The badge
  // below has a flat colour and can be compared with Near.
  const Color centre = frame.AtScreenPoint(kWidth / 2.0f, kHeight / 2.0f);
  EXPECT_TRUE(Reddish(centre)) << Describe(centre);
  const Rect badgeRect = badge.GetScreenRect();
  EXPECT_TRUE(Near(frame.AtScreenPoint(badgeRect.center().x, badgeRect.center().y), {1, 0, 1}));
}

TEST_F(RenderTest, TexturesAreNeitherUpsideDownNorMirrored) {
  AddCamera();
  WriteQuadrantTexture("quadrants");
  MeshRenderer& quad = AddShape("Quad", PrimitiveMesh::Quad, {0, 0, 0}, Color::White(), "Unlit");
  // The quad now reaches from -1 to 1 on both axes, so each texture quadrant covers one square
  // unit and its middle lies half a unit from the centre.
  quad.transform().SetLocalScale({2, 2, 1});
  quad.material().SetMainTexture("quadrants");

  const FramePixels frame = Frame();
  Keep(frame);
  const float x = kWidth / 2.0f;
  const float y = kHeight / 2.0f;
  const float d = 55.0f;  // the middle of each quadrant of the quad
  // Each quadrant has its own colour, so a vertical flip would show blue here, a mirrored image
  // green, and a half turn yellow.
  EXPECT_TRUE(Near(frame.AtScreenPoint(x - d, y + d), {1, 0, 0}, 0.15f)) << "top-left red";
  EXPECT_TRUE(Near(frame.AtScreenPoint(x + d, y + d), {0, 1, 0}, 0.15f)) << "top-right green";
  EXPECT_TRUE(Near(frame.AtScreenPoint(x - d, y - d), {0, 0, 1}, 0.15f)) << "bottom-left blue";
  EXPECT_TRUE(Near(frame.AtScreenPoint(x + d, y - d), {1, 1, 0}, 0.15f)) << "bottom-right yellow";
}

// Quads are one-sided like the authored data expects: a camera behind one sees through it.
TEST_F(RenderTest, AQuadIsSeenFromItsFrontOnly) {
  Camera& camera = AddCamera();
  AddShape("Quad", PrimitiveMesh::Quad, {0, 0, 0}, {1, 0, 0}, "Unlit");
  EXPECT_TRUE(Reddish(Frame().AtScreenPoint(kWidth / 2.0f, kHeight / 2.0f)));
  // The camera moves behind the quad and also turns round, so it still looks at the origin.
  // Without the turn it would face away, and seeing the background would prove nothing.
  camera.transform().SetPosition({0, 0, 5});
  camera.transform().SetRotation(FromEulerDegrees({0, 180, 0}));
  EXPECT_TRUE(Near(Frame().AtScreenPoint(kWidth / 2.0f, kHeight / 2.0f), kBackground));
}

TEST_F(RenderTest, AMaterialsAlphaFadesItsMeshAndAnAdditiveOneBrightensWhatLiesBehind) {
  AddCamera();
  MeshRenderer& quad = AddShape("Quad", PrimitiveMesh::Quad, {0, 0, 0}, {1, 0, 0}, "Unlit");
  const float x = kWidth / 2.0f;
  const float y = kHeight / 2.0f;
  struct Case {
    float alpha;
    Color expected;
  };
  // "_Alpha" scales the colour's own alpha: a fading after-image goes from red to nothing.
  for (const Case& c :
       {Case{1.0f, {1, 0, 0}}, Case{0.5f, {0.55f, 0.075f, 0.125f}}, Case{0.0f, kBackground}}) {
    quad.material().SetFloat(Material::kAlpha, c.alpha);
    const Color seen = Frame().AtScreenPoint(x, y);
    EXPECT_TRUE(Near(seen, c.expected)) << c.alpha << ": " << Describe(seen);
  }
  // Additive: the background's blue stays and the half-faded red adds to it.
  quad.material().SetShader("UnlitAdditive");
  // The loop above ended with an alpha of 0, which would add nothing, so it has to be raised
  // again.
  quad.material().SetFloat(Material::kAlpha, 0.5f);
  const Color seen = Frame().AtScreenPoint(x, y);
  // Red is 0.1 + 0.5 * 1 = 0.6, while green and blue keep the background's 0.15 and 0.25. Ordinary
  // blending would halve those two, which is outside the tolerance.
  EXPECT_TRUE(Near(seen, {0.6f, 0.15f, 0.25f})) << Describe(seen);
}

TEST_F(RenderTest, TextureOffsetAndScaleMoveTheImage) {
  AddCamera();
  WriteQuadrantTexture("quadrants");
  MeshRenderer& quad = AddShape("Quad", PrimitiveMesh::Quad, {0, 0, 0}, Color::White(), "Unlit");
  quad.transform().SetLocalScale({2, 2, 1});
  Material& material = quad.material();
  material.SetMainTexture("quadrants");
  // Half the texture across the whole quad, starting at its middle: only the right column.
  material.SetMainTextureScale({0.5f, 1.0f});
  // A point at u on the quad reads the texture at 0.5 + 0.5 * u. The samples below, in the left
  // half at about u = 0.25, read 0.625, in the green and yellow column; without the offset they
  // would read 0.125, in the red and blue one.
  material.SetMainTextureOffset({0.5f, 0.0f});

  const FramePixels frame = Frame();
  const float x = kWidth / 2.0f;
  const float y = kHeight / 2.0f;
  EXPECT_TRUE(Near(frame.AtScreenPoint(x - 55, y + 55), {0, 1, 0}, 0.15f));
  EXPECT_TRUE(Near(frame.AtScreenPoint(x - 55, y - 55), {1, 1, 0}, 0.15f));
}

TEST_F(RenderTest, AMaterialShowingOneCellOfAnAtlasTakesNoColourFromTheNextCell) {
  AddCamera();
  WriteQuadrantTexture("atlas");
  MeshRenderer& quad = AddShape("Quad", PrimitiveMesh::Quad, {0, 0, 0}, Color::White(), "Unlit");
  quad.transform().SetLocalScale({2, 2, 1});
  // The left column of the texture (red over blue); green lies right beside it.
  quad.material().SetMainTexture("atlas");
  // The quad's right edge reads u = 0.5, exactly where red meets green. Filtering there without
  // regard to the cell would mix in green from the neighbouring column.
  quad.material().SetMainTextureScale({0.5f, 1.0f});

  const FramePixels frame = Frame();
  const float y = kHeight / 2.0f + 30.0f;
  // Starting from the background makes the check fail if the quad is not drawn at all, because the
  // loop then stops at its first pixel.
  Color edge = kBackground;
  // Walks right from the middle, one pixel centre at a time, and keeps the last colour before the
  // background begins. The row lies 30 pixels above the centre, in the red half of the cell.
  for (float x = kWidth / 2.0f; x < kWidth; x += 1.0f) {
    const Color seen = frame.AtScreenPoint(x + 0.5f, y);
    if (Near(seen, kBackground)) break;
    edge = seen;
  }
  EXPECT_TRUE(Near(edge, {1, 0, 0}, 0.1f)) << Describe(edge);
}

TEST_F(RenderTest, ACameraWithARectClearsAndDrawsOnlyInsideIt) {
  AddCamera();
  AddShape("Quad", PrimitiveMesh::Quad, {0, 0, 0}, {1, 0, 0}, "Unlit");
  // A second camera, far from the first, drawing a green box into the lower-left quarter.
  GameObject& showcase = scene.CreateObject("Showcase Camera");
  // At x = 100 the green box is far outside the first camera's view, so any green on the screen
  // comes from the inset.
  showcase.transform().SetPosition({100, 0, -3});
  Camera& inset = showcase.AddComponent<Camera>();
  inset.SetClearFlags(CameraClearFlags::SolidColor);
  inset.SetBackgroundColor({0, 0, 1, 1});
  // The inset has to be drawn after the main camera, whose clear covers the whole screen and would
  // wipe it out.
  inset.SetDepth(1);
  // The rect is in fractions of the screen with its origin at the lower left, here 180 x 320
  // pixels. The red quad sampled at (180, 320) sits at its upper right corner.
  inset.SetRect({0.0f, 0.0f, 0.5f, 0.5f});
  AddShape("Box", PrimitiveMesh::Box, {100, 0, 0}, {0, 1, 0}, "Unlit");

  const FramePixels frame = Frame();
  EXPECT_TRUE(Reddish(frame.AtScreenPoint(kWidth / 2.0f, kHeight / 2.0f)));
  EXPECT_TRUE(Near(frame.AtScreenPoint(kWidth / 4.0f, kHeight / 4.0f), {0, 1, 0}));
  EXPECT_TRUE(Near(frame.AtScreenPoint(4.0f, 4.0f), {0, 0, 1}));
  EXPECT_TRUE(Near(frame.AtScreenPoint(kWidth - 4.0f, kHeight - 4.0f), kBackground));
  // This point is level with the middle of the inset but to the right of it, so a clear that
  // ignored the rect's width would turn it blue.
  EXPECT_TRUE(Near(frame.AtScreenPoint(kWidth * 0.75f, kHeight * 0.25f), kBackground));
}

TEST_F(RenderTest, ABoxKeepsItsProportionsOnAPortraitScreen) {
  AddCamera();
  AddShape("Box", PrimitiveMesh::Box, {0, 0, 0}, {1, 0, 0}, "Unlit");

  const FramePixels frame = Frame();
  Keep(frame);
  const int cx = kWidth / 2;
  const int cy = kHeight / 2;
  int wide = 0;
  int tall = 0;
  // Counts the red pixels along the middle row and then the middle column. Only the front face of
  // the box is seen head-on, so both counts measure the same square.
  for (int x = 0; x < kWidth; ++x)
    wide += Reddish(frame.AtScreenPoint(x + 0.5f, cy + 0.5f)) ? 1 : 0;
  for (int y = 0; y < kHeight; ++y)
    tall += Reddish(frame.AtScreenPoint(cx + 0.5f, y + 0.5f)) ? 1 : 0;
  // Without this lower limit an empty picture would pass, since zero equals zero. The 2 pixels
  // allowed below leave room for rounding at the edges.
  EXPECT_GT(wide, 50);
  EXPECT_NEAR(wide, tall, 2);
}

TEST_F(RenderTest, AnImageCoversItsScreenRectAndAFadeGroupAtZeroHidesIt) {
  AddCamera();
  Canvas& canvas = AddCanvas();
  RectTransform& panel = AddElement("Panel", canvas.transform(), {0.3f, 0.7f}, {360, 240});
  // The group sits on the panel and the image on its child, so the fade has to reach down the
  // hierarchy to be seen.
  FadeGroup& group = panel.gameObject().AddComponent<FadeGroup>();
  RectTransform& icon = AddElement("Icon", panel.transform(), {0.5f, 0.5f}, {300, 180});
  icon.gameObject().AddComponent<Image>().SetColor({1, 0, 1, 1});

  FramePixels frame = Frame();
  Keep(frame, "shown");
  const Rect rect = icon.GetScreenRect();
  // The canvas scales 1080 x 1920 reference pixels down to the 360 x 640 screen.
  EXPECT_NEAR(rect.width, 100.0f, 0.01f);
  // The icon covers 100 x 60 pixels centred on (108, 448). Samples keep 2 pixels away from the
  // border on either side, so rounding at the edge does not decide the result.
  for (glm::vec2 inside : {rect.center(), rect.min() + 2.0f, rect.max() - 2.0f,
                           glm::vec2(rect.x + 2, rect.y + rect.height - 2)})
    EXPECT_TRUE(Near(frame.AtScreenPoint(inside.x, inside.y), {1, 0, 1}))
        << inside.x << ", " << inside.y;
  for (glm::vec2 outside :
       {rect.min() - 2.0f, rect.max() + 2.0f, glm::vec2(rect.center().x, rect.y + rect.height + 2)})
    EXPECT_TRUE(Near(frame.AtScreenPoint(outside.x, outside.y), kBackground))
        << outside.x << ", " << outside.y;

  // Only the group's alpha changes, not the image's colour. Half of magenta over kBackground is
  // (0.55, 0.075, 0.625).
  group.SetAlpha(0.5f);
  frame = Frame();
  EXPECT_TRUE(Near(frame.AtScreenPoint(rect.center().x, rect.center().y),
                   Lerp(kBackground, {1, 0, 1}, 0.5f)));

  group.SetAlpha(0.0f);
  frame = Frame();
  Keep(frame, "hidden");
  EXPECT_TRUE(Near(frame.AtScreenPoint(rect.center().x, rect.center().y), kBackground));
}

TEST_F(RenderTest, ImagesShowTheirSpriteUprightTintedByTheirColour) {
  AddCamera();
  // Sprites are written to their own folder, unlike the material textures, which use the helper's
  // default.
  WriteQuadrantTexture("icon", "sprites");
  Canvas& canvas = AddCanvas();
  RectTransform& plain = AddElement("Plain", canvas.transform(), {0.5f, 0.7f}, {600, 600});
  plain.gameObject().AddComponent<Image>().SetSprite("icon");
  RectTransform& tinted = AddElement("Tinted", canvas.transform(), {0.5f, 0.25f}, {600, 600});
  Image& image = tinted.gameObject().AddComponent<Image>();
  image.SetSprite("icon");
  image.SetColor({0.5f, 0.5f, 0.5f, 1});

  const FramePixels frame = Frame();
  Keep(frame);
  const Rect rect = plain.GetScreenRect();
  // 600 reference pixels are 200 on screen, so a quarter is 50 pixels, which puts each sample in
  // the middle of one quadrant.
  const glm::vec2 quarter = rect.size() * 0.25f;
  const glm::vec2 c = rect.center();
  EXPECT_TRUE(Near(frame.AtScreenPoint(c.x - quarter.x, c.y + quarter.y), {1, 0, 0}));
  EXPECT_TRUE(Near(frame.AtScreenPoint(c.x + quarter.x, c.y + quarter.y), {0, 1, 0}));
  EXPECT_TRUE(Near(frame.AtScreenPoint(c.x - quarter.x, c.y - quarter.y), {0, 0, 1}));
  EXPECT_TRUE(Near(frame.AtScreenPoint(c.x + quarter.x, c.y - quarter.y), {1, 1, 0}));
  const glm::vec2 t = tinted.GetScreenRect().center();
  // The lower right quadrant is yellow, and the tint multiplies it: (1, 1, 0) times 0.5 gives
  // (0.5, 0.5, 0).
  EXPECT_TRUE(Near(frame.AtScreenPoint(t.x + quarter.x, t.y - quarter.y), {0.5f, 0.5f, 0}));
}

TEST_F(RenderTest, AFilledImageShowsOnlyItsFilledPart) {
  AddCamera();
  Canvas& canvas = AddCanvas();
  RectTransform& bar = AddElement("Bar", canvas.transform(), {0.5f, 0.5f}, {900, 120});
  Image& image = bar.gameObject().AddComponent<Image>();
  image.SetColor({0, 1, 0, 1});
  // The fill amount counts only for a Filled image; a Simple one covers its whole rect whatever
  // the amount.
  image.SetImageType(ImageType::Filled);
  image.SetFillMethod(FillMethod::Horizontal);
  image.SetFillAmount(0.25f);

  const FramePixels frame = Frame();
  Keep(frame);
  const Rect rect = bar.GetScreenRect();
  const float y = rect.center().y;
  // The bar is 300 pixels wide from x = 30, and a quarter of it ends at x = 105. The samples at 10
  // and 40 percent fall at x = 60, inside the fill, and x = 150, past it.
  EXPECT_TRUE(Near(frame.AtScreenPoint(rect.x + rect.width * 0.1f, y), {0, 1, 0}));
  EXPECT_TRUE(Near(frame.AtScreenPoint(rect.x + rect.width * 0.4f, y), kBackground));
}

TEST_F(RenderTest, TextsDrawTheirRunsInTheirColoursInsideTheirRect) {
  AddCamera();
  Canvas& canvas = AddCanvas();
  RectTransform& label = AddElement("Label", canvas.transform(), {0.5f, 0.5f}, {1000, 300});
  Text& text = label.gameObject().AddComponent<Text>();
  text.SetFontSize(120);
  text.SetText("<color=#ff0000>RED</color> <b><color=#00ff00>GREEN</color></b>");

  const FramePixels frame = Frame();
  Keep(frame);
  const Rect rect = label.GetScreenRect();
  int red = 0;
  int green = 0;
  int redRight = 0;
  int outside = 0;
  // Looks at every pixel centre of the frame, since the exact shape of the glyphs is not known.
  // Anything clearly unlike the background must lie inside the label's rect.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Color c = frame.AtScreenPoint(x + 0.5f, y + 0.5f);
      const bool inRect = rect.Contains({x + 0.5f, y + 0.5f});
      if (!Near(c, kBackground, 0.1f) && !inRect) ++outside;
      // Only nearly solid red counts: an edge pixel half blended with kBackground has a red of
      // 0.55 and is passed over. The test for green works the same way.
      if (c.r > 0.6f && c.g < 0.3f) {
        ++red;
        if (x > rect.center().x) ++redRight;
      }
      if (c.g > 0.6f && c.r < 0.3f) ++green;
    }
  }
  // These limits keep the two zero checks below from passing on a frame without text.
  EXPECT_GT(red, 40);
  EXPECT_GT(green, 40);
  EXPECT_EQ(redRight, 0) << "the red run comes first, on the left";
  EXPECT_EQ(outside, 0);
}

TEST_F(RenderTest, ParticlesAndDecalsShowWhereTheyAre) {
  AddCamera();
  // A white wall with a red decal on its left and a cloud of green particles on its right.
  AddShape("Wall", PrimitiveMesh::Quad, {0, 0, 1}, Color::White(), "Unlit")
      .transform()
      .SetLocalScale({8, 8, 1});
  Material decalMaterial;
  decalMaterial.SetColor({1, 0, 0, 1});
  GameObject& mark = scene.CreateObject("Mark");
  mark.transform().SetPosition({-1, 0, 1});
  DecalProjector& decal = mark.AddComponent<DecalProjector>();
  decal.SetMaterial(&decalMaterial);

  GameObject& cloud = scene.CreateObject("Cloud");
  cloud.transform().SetPosition({1, 0, 0});
  ParticleSystem& particles = cloud.AddComponent<ParticleSystem>();
  // With no automatic start, no speed and no spawn radius, the five particles emitted by hand stay
  // at the cloud's own position, so its projected point is sure to hit them.
  particles.SetPlayOnAwake(false);
  particles.SetStartSpeed(0.0f);
  particles.SetStartSize(0.6f);
  particles.SetShapeRadius(0.0f);
  particles.SetStartColor({0, 1, 0, 1});
  particles.Emit(5);

  const FramePixels frame = Frame();
  Keep(frame);
  Camera& camera = *Camera::Main(scene);
  // Projecting the world positions avoids working out by hand how perspective shifts the mark,
  // which lies one unit deeper than the cloud.
  const glm::vec3 markPoint = camera.WorldToScreenPoint({-1, 0, 1});
  const glm::vec3 cloudPoint = camera.WorldToScreenPoint({1, 0, 0});
  const Color onMark = frame.AtScreenPoint(markPoint.x, markPoint.y);
  const Color onCloud = frame.AtScreenPoint(cloudPoint.x, cloudPoint.y);
  EXPECT_TRUE(Reddish(onMark)) << Describe(onMark);
  // The wall behind is white and has full green as well, so it is the low red that proves the
  // particles cover it.
  EXPECT_TRUE(onCloud.g > 0.8f && onCloud.r < 0.5f) << Describe(onCloud);

  // A fade of zero must leave the plain wall, which also shows that the red came from the decal.
  decal.SetFadeFactor(0.0f);
  EXPECT_TRUE(Near(Frame().AtScreenPoint(markPoint.x, markPoint.y), Color::White()));
}

TEST_F(RenderTest, MissingTexturesDrawWhiteAndAreReportedOnce) {
  std::vector<std::string> warnings;
  // The sink captures the local vector by reference, so it must be removed before this test
  // returns.
  SetLogSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  AddCamera();
  MeshRenderer& quad = AddShape("Quad", PrimitiveMesh::Quad, {0, 0, 0}, Color::White(), "Unlit");
  quad.material().SetMainTexture("no_such_texture");
  // Drawing twice is the point here: a warning raised on each frame would be counted twice below.
  Frame();
  const FramePixels frame = Frame();
  // Done before the checks, because a failing ASSERT returns at once and would leave the sink
  // writing to a vector that no longer exists.
  ResetLogSink();
  EXPECT_TRUE(Near(frame.AtScreenPoint(kWidth / 2.0f, kHeight / 2.0f), Color::White()));
  ASSERT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& line) {
                            return line.find("no_such_texture") != std::string::npos;
                          }),
            1);
}

TEST_F(RenderTest, MeshAssetsDrawAndSkinnedMeshesFollowTheirBones) {
  AddCamera();
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetRotation(FromEulerDegrees({40, 30, 0}));
  sun.AddComponent<Light>();

  // A crate mesh, lit, turned so three faces show.
  Mesh crate;
  testsupport::MakeBoxMesh(crate, {1.0f, 1.0f, 1.0f});
  GameObject& crateObject = scene.CreateObject("Crate");
  crateObject.transform().SetPosition({-1.0f, 1.4f, 0});
  crateObject.transform().SetRotation(FromEulerDegrees({25, 40, 0}));
  auto& crateRenderer = crateObject.AddComponent<MeshRenderer>();
  crateRenderer.SetMesh(&crate);
  crateRenderer.material().SetColor({0.9f, 0.15f, 0.1f, 1});

  // An arm bound with its bone at the origin, hanging 1.2 m below it; its renderer sits
  // elsewhere, and the bone swings it out to the right.
  Mesh arm;
  // The box is 1.2 tall and centred 0.6 below the bone, so it reaches from y = -1.2 up to y = 0 in
  // the bone's space.
  testsupport::MakeBoneBoxMesh(arm, {0.3f, 1.2f, 0.3f}, {0, -0.6f, 0}, BindPose{});
  GameObject& bone = scene.CreateObject("Shoulder");
  bone.transform().SetPosition({0.4f, 0, 0});
  // A quarter turn about +Z carries -Y to +X, so the hanging arm comes to lie from x = 0.4 to x =
  // 1.6 at y = 0.
  bone.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  // All parts share one mesh and one bone and differ only in where their renderers stand, so a
  // part that follows the bone ignores the position given here.
  const auto skinned = [&](const char* name, glm::vec3 at, Color color) -> SkinnedMeshRenderer& {
    GameObject& part = scene.CreateObject(name);
    part.transform().SetPosition(at);
    auto& skin = part.AddComponent<SkinnedMeshRenderer>();
    skin.SetMesh(&arm);
    skin.SetBones({Ref<Transform>(&bone.transform())});
    skin.material().SetColor(color);
    skin.material().SetShader("Unlit");
    return skin;
  };
  skinned("Arm_Skin", {0, -1.2f, 0}, {0.1f, 0.9f, 0.2f, 1});
  SkinnedMeshRenderer& hidden = skinned("Hidden_Skin", {0.4f, 1.5f, 0}, {1, 1, 1, 1});
  // If drawn, this white part would land on the green arm, because it follows the same bone.
  hidden.SetEnabled(false);
  // A part whose bone is gone draws at its renderer.
  GameObject& lostBone = scene.CreateObject("Lost");
  SkinnedMeshRenderer& orphan = skinned("Orphan_Skin", {-1.2f, -1.0f, 0}, {0.2f, 0.3f, 1, 1});
  orphan.SetBones({Ref<Transform>(&lostBone.transform())});
  // The bone goes after it was assigned, so the renderer is left with a list whose only entry
  // refers to a destroyed object.
  scene.Destroy(lostBone);

  Frame();
  const FramePixels frame = Frame();
  Keep(frame, "posed");
  Camera& camera = *Camera::Main(scene);
  // Reads the pixel at which the main camera sees a world point. The camera stays put throughout,
  // so the same projection serves both frames.
  const auto at = [&](const FramePixels& pixels, glm::vec3 world) {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    return pixels.AtScreenPoint(screen.x, screen.y);
  };
  const Color lit = at(frame, {-1.0f, 1.4f, -0.6f});
  EXPECT_TRUE(Reddish(lit)) << Describe(lit);
  // The arm points along +X from the shoulder, not down from its renderer.
  EXPECT_TRUE(Near(at(frame, {1.0f, 0, -0.2f}), {0.1f, 0.9f, 0.2f}))
      << Describe(at(frame, {1.0f, 0, -0.2f}));
  // Had the arm been placed by its renderer at (0, -1.2, 0), it would hang from y = -1.2 to -2.4
  // and cover this point.
  EXPECT_TRUE(Near(at(frame, {0.0f, -1.6f, -0.2f}), kBackground));
  // Drawn at its renderer, the orphan hangs from y = -1.0 to -2.2, and this is its middle.
  EXPECT_TRUE(Near(at(frame, {-1.2f, -1.6f, -0.2f}), {0.2f, 0.3f, 1}));

  // The bone moves: the next frame draws the arm hanging straight down from it.
  bone.transform().SetRotation(glm::quat(1, 0, 0, 0));
  const FramePixels moved = Frame();
  Keep(moved, "moved");
  EXPECT_TRUE(Near(at(moved, {0.4f, -0.6f, -0.2f}), {0.1f, 0.9f, 0.2f}));
  EXPECT_TRUE(Near(at(moved, {1.0f, 0, -0.2f}), kBackground));
}

TEST_F(RenderTest, AMeshWithMoreBonesThanADrawSkinsIsReportedOnceAndDrawnAtItsRenderer) {
  std::vector<std::string> warnings;
  SetLogSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  AddCamera();
  Mesh many;
  testsupport::BoxData box = testsupport::BoxCorners({1, 1, 1});
  // Every vertex follows bone 0, so the number of bind poses, 40, is what makes this mesh too
  // large and not the bones its vertices use.
  std::vector<int> boneIndices(box.positions.size(), 0);
  ASSERT_FALSE(
      many.SetData(box.positions, box.indices, {}, {}, boneIndices, std::vector<BindPose>(40)));
  GameObject& bone = scene.CreateObject("Bone");
  // Skinned to this bone, both boxes would appear around (0, 3, 0) and leave the sampled points at
  // y = 0 empty.
  bone.transform().SetPosition({0, 3, 0});
  // Two renderers over two frames make four draws of the same mesh, yet only one warning is
  // expected.
  for (float x : {-1.0f, 1.0f}) {
    GameObject& part = scene.CreateObject("Many");
    part.transform().SetPosition({x, 0, 0});
    auto& skin = part.AddComponent<SkinnedMeshRenderer>();
    skin.SetMesh(&many);
    skin.SetBones({Ref<Transform>(&bone.transform())});
    skin.material().SetColor({1, 0, 0, 1});
    skin.material().SetShader("Unlit");
  }
  Frame();
  const FramePixels frame = Frame();
  ResetLogSink();
  Camera& camera = *Camera::Main(scene);
  for (float x : {-1.0f, 1.0f}) {
    const glm::vec3 at = camera.WorldToScreenPoint({x, 0, -0.5f});
    EXPECT_TRUE(Reddish(frame.AtScreenPoint(at.x, at.y))) << x;
  }
  EXPECT_EQ(std::count_if(
                warnings.begin(), warnings.end(),
                [](const std::string& line) { return line.find("40 bones") != std::string::npos; }),
            1);
}

TEST_F(RenderTest, WithoutACameraTheFrameIsTheEmptyColour) {
  // The box gives the frame something to draw, so black shows that nothing is rendered without a
  // camera. kBackground cannot appear, as only AddCamera sets it.
  AddShape("Box", PrimitiveMesh::Box, {0, 0, 0}, {1, 0, 0});
  const FramePixels frame = Frame();
  EXPECT_TRUE(Near(frame.AtScreenPoint(kWidth / 2.0f, kHeight / 2.0f), Color::Black()));
}

}  // namespace
}  // namespace engine::testing
