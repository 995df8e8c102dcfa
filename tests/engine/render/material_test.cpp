/*
 * Checks how materials store their properties and how renderers share or copy them. A renderer
 * starts out pointing at a shared material; asking it for its own material replaces that pointer
 * with a private copy, so later edits stay with that renderer. The tests follow such copies
 * through reassignment, destruction of their maker and cloning of the object. The last test reads
 * materials and renderers from JSON, with asset references resolved through the reader's table.
 */
#include "engine/render/material.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "tests/engine/anim/test_support.h"

namespace engine::testing {
namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColor(Color(0.5f, 0.6f, 0.5f));
    skin.SetMainTexture("textures/zombie_skin");
  }
  // Every renderer made here points at the same skin, so a change that leaks through the shared
  // material shows up on the others.
  MeshRenderer& Renderer(const char* name) {
    MeshRenderer& renderer = app.scene().CreateObject(name).AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(&skin);
    return renderer;
  }

  // Declared before app and therefore destroyed after it: the scene's renderers hold plain
  // pointers to this material.
  Material skin;
  Application app{std::make_unique<FixedTimeSource>(1.0f / 60)};
};

TEST_F(MaterialTest, MissingPropertiesReadAsNeutralAndSettingAddsThem) {
  Material material;
  EXPECT_EQ(material.shader(), "Standard");
  EXPECT_FALSE(material.HasProperty("_Color"));
  // Reading a missing property gives a neutral value (white, 0, offset 0, scale 1) and does not
  // add the property.
  EXPECT_EQ(material.color(), Color::White());
  EXPECT_EQ(material.GetFloat("_Alpha"), 0.0f);
  EXPECT_EQ(material.mainTexture(), "");
  EXPECT_EQ(material.mainTextureOffset(), glm::vec2(0.0f));
  EXPECT_EQ(material.mainTextureScale(), glm::vec2(1.0f));
  material.SetFloat("_Alpha", 0.25f);
  material.SetTextureOffset("_MainTex", {0.5f, 0.0f});
  material.SetTexture("_ScreenTex", "textures/tv_on");
  EXPECT_TRUE(material.HasProperty("_Alpha"));
  EXPECT_EQ(material.GetFloat("_Alpha"), 0.25f);
  EXPECT_EQ(material.mainTexture(), "");  // an offset alone leaves the slot empty
  EXPECT_EQ(material.mainTextureOffset(), glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(material.GetTexture("_ScreenTex"), "textures/tv_on");
  // The two entries are _MainTex, created by setting its offset, and _ScreenTex.
  EXPECT_EQ(material.textures().size(), 2u);
  // Setting a texture that is already there changes its entry in place, so the count stays at 2.
  material.SetTexture("_ScreenTex", "");
  EXPECT_EQ(material.GetTexture("_ScreenTex"), "");
  EXPECT_EQ(material.textures().size(), 2u);
}

TEST_F(MaterialTest, TheFirstMaterialAccessMakesAnOwnCopyAndTheSharedOneStays) {
  MeshRenderer& face = Renderer("Face");
  MeshRenderer& other = Renderer("OtherFace");
  // This call is what makes the copy. Code that only wants to read should use sharedMaterial(),
  // which leaves the sharing intact.
  Material& copy = face.material();
  EXPECT_NE(&copy, &skin);
  EXPECT_TRUE(copy.isInstance());
  EXPECT_FALSE(skin.isInstance());
  EXPECT_EQ(copy.mainTexture(), "textures/zombie_skin");
  copy.SetColor(kRed);
  copy.SetMainTexture("textures/face_hit");
  EXPECT_EQ(&face.material(), &copy);  // later calls return the same copy
  // The copy has taken the slot, so sharedMaterial() no longer leads back to skin.
  EXPECT_EQ(face.sharedMaterial(), &copy);
  EXPECT_EQ(other.sharedMaterial(), &skin);
  EXPECT_EQ(skin.color(), Color(0.5f, 0.6f, 0.5f));
  EXPECT_EQ(skin.mainTexture(), "textures/zombie_skin");

  // Changing the shared material reaches whoever still holds it (the world's location look).
  skin.SetMainTextureOffset({0.25f, 0.0f});
  EXPECT_EQ(other.sharedMaterial()->mainTextureOffset(), glm::vec2(0.25f, 0.0f));
  // The copy was taken before the offset changed, and later edits to the original do not reach it.
  EXPECT_EQ(copy.mainTextureOffset(), glm::vec2(0.0f));

  // Assigning a shared material again drops the copy; the next access copies afresh.
  face.SetSharedMaterial(&skin);
  Material& second = face.material();
  // The red set on the first copy is gone: the new one starts from skin as it is now, including
  // the 0.25 offset.
  EXPECT_EQ(second.color(), skin.color());
  EXPECT_EQ(second.mainTextureOffset(), glm::vec2(0.25f, 0.0f));
}

TEST_F(MaterialTest, ACopyHandedToAnotherRendererOutlivesTheOneThatMadeIt) {
  MeshRenderer& skinned = Renderer("Part");
  skinned.material().SetColor(kRed);
  MeshRenderer& piece = app.scene().CreateObject("Piece").AddComponent<MeshRenderer>();
  piece.SetSharedMaterial(skinned.sharedMaterial());
  app.scene().Destroy(skinned.gameObject());
  // Runs a frame so that the destruction has taken effect before the piece is looked at.
  app.RunFrames(1);
  ASSERT_NE(piece.sharedMaterial(), nullptr);
  EXPECT_EQ(piece.sharedMaterial()->color(), kRed);
  // The piece did not make that copy: asking for its own copies it once more.
  Material* adopted = piece.sharedMaterial();
  Material& own = piece.material();
  // Being a copy already is not enough to be handed out as one's own; what counts is which
  // renderer made it.
  EXPECT_NE(&own, adopted);
  EXPECT_EQ(own.color(), kRed);
}

TEST_F(MaterialTest, AnInstantiatedRendererSharesTheCopyUntilItAsksForItsOwn) {
  MeshRenderer& original = Renderer("Zombie");
  Material& originalCopy = original.material();
  originalCopy.SetColor(kRed);
  // Cloning copies the pointer and not the material, so both renderers show the same red copy
  // until one asks for its own.
  GameObject& clone = app.scene().Instantiate(original.gameObject());
  MeshRenderer& cloned = *clone.GetComponent<MeshRenderer>();
  EXPECT_EQ(cloned.sharedMaterial(), &originalCopy);
  Material& clonedCopy = cloned.material();
  EXPECT_NE(&clonedCopy, &originalCopy);
  clonedCopy.SetColor(Color::Black());
  EXPECT_EQ(originalCopy.color(), kRed);
  // The original made the copy and keeps it, even though a clone shared it for a while.
  EXPECT_EQ(&original.material(), &originalCopy);
}

TEST_F(MaterialTest, MaterialsCopiesEverySlotAndARendererWithoutOneGetsADefault) {
  Material screen("Unlit");
  MeshRenderer& tv = app.scene().CreateObject("TV").AddComponent<MeshRenderer>();
  tv.SetSharedMaterials({&skin, &screen});
  // Copies both slots at once. The returned pointers are the ones now in the renderer, as the
  // comparisons below show, and a second call makes no further copies.
  std::vector<Material*> copies = tv.materials();
  ASSERT_EQ(copies.size(), 2u);
  copies[1]->SetTexture("_MainTex", "textures/tv_broken");
  EXPECT_EQ(copies[1]->shader(), "Unlit");
  EXPECT_EQ(screen.mainTexture(), "");
  EXPECT_EQ(tv.sharedMaterials(), copies);
  EXPECT_EQ(tv.materials(), copies);

  MeshRenderer& bare = app.scene().CreateObject("Bare").AddComponent<MeshRenderer>();
  EXPECT_EQ(bare.sharedMaterial(), nullptr);
  // With no material to copy, the call creates a default one and puts it in the first slot, which
  // raises the count to 1.
  EXPECT_EQ(bare.material().shader(), "Standard");
  EXPECT_EQ(bare.materialCount(), 1);
}

TEST_F(MaterialTest, MaterialsAndRenderersAreAuthoredAsJson) {
  JsonFields reader;
  Material world;
  reader.Into(nlohmann::json::parse(R"({
    "shader": "Diffuse",
    "colors": [{"name": "_Color", "value": "#FF000080"}],
    "floats": [{"name": "_Glossiness", "value": 0.2}],
    "textures": [{"name": "_MainTex", "texture": "textures/world", "offset": [0.5, 0], "scale": [0.5, 1]}]
  })"),
              world);
  EXPECT_EQ(world.shader(), "Diffuse");
  // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(world.color().a, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(world.GetFloat("_Glossiness"), 0.2f);
  EXPECT_EQ(world.mainTextureOffset(), glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(world.mainTextureScale(), glm::vec2(0.5f, 1.0f));

  // References are looked up by path in this table, so an asset has to be entered before the JSON
  // that names it is read.
  reader.assets["materials/world.json"] = &world;
  Mesh arm;
  reader.assets["meshes/zombie/arm_l.json"] = &arm;
  SkinnedMeshRenderer& renderer =
      app.scene().CreateObject("Limb").AddComponent<SkinnedMeshRenderer>();
  reader.Into(nlohmann::json::parse(R"({
    "mesh": {"asset": "meshes/zombie/arm_l.json"}, "materials": [{"asset": "materials/world.json"}, null],
    "castShadows": false, "useReflectionProbes": false
  })"),
              renderer);
  // Naming a mesh file sets the mesh and leaves the built-in primitive at None.
  EXPECT_EQ(renderer.primitive(), PrimitiveMesh::None);
  EXPECT_EQ(renderer.mesh(), &arm);
  // A null in the list stays as an empty slot, so the slots after it would keep their numbers.
  EXPECT_EQ(renderer.sharedMaterials(), (std::vector<Material*>{&world, nullptr}));
  EXPECT_FALSE(renderer.castShadows());
  // This field is not in the JSON, and an omitted field keeps its default.
  EXPECT_TRUE(renderer.receiveShadows());
  EXPECT_FALSE(renderer.useReflectionProbes());

  MeshRenderer& box = app.scene().CreateObject("Crate").AddComponent<MeshRenderer>();
  reader.Into(nlohmann::json::parse(R"({"primitive": "Box"})"), box);
  EXPECT_EQ(box.primitive(), PrimitiveMesh::Box);
  // An unknown primitive name is an error and does not fall back to a default shape.
  EXPECT_THROW(reader.Into(nlohmann::json::parse(R"({"primitive": "Cube"})"), box),
               std::runtime_error);
}

}  // namespace
}  // namespace engine::testing
