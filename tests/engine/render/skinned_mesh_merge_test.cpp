/*
 * Checks that SkinnedMeshMerge draws the same picture as the separate renderers it replaces. The
 * helpers reduce renderers to a list of world-space triangles with colour and texture, and
 * ExpectSameDrawing compares two such lists without regard to order. A typical test merges the
 * fixture's parts, changes a pose, material or object, runs a frame where the merge needs one to
 * catch up, and compares what the parts would draw by themselves with what is now drawn. Parts are
 * disabled while merged, yet their own drawing can still be computed, and that gives the expected
 * side.
 */
#include "engine/render/skinned_mesh_merge.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_shapes.h"
#include "engine/render/renderer.h"
#include "support/test_meshes.h"

namespace engine {
namespace {

// A triangle as the window's renderer draws it: its corners in the world, the colour the
// material and the vertex tint give it, and the texture it samples.
struct DrawnTriangle {
  glm::vec3 corners[3];
  glm::vec3 color;
  std::string texture;
};

// Doesn't look at whether a renderer is enabled, so it also answers for parts switched off by a
// merge. Each renderer must have a mesh.
std::vector<DrawnTriangle> DrawingOf(const std::vector<SkinnedMeshRenderer*>& renderers) {
  std::vector<DrawnTriangle> drawn;
  for (const SkinnedMeshRenderer* renderer : renderers) {
    const Mesh& mesh = *renderer->mesh();
    const std::vector<glm::vec3> posed = renderer->PosedVertices();
    const Material* material = renderer->sharedMaterial();
    const Color base = material ? material->color() : Color::White();
    // Written as i + 2 < size because size() is unsigned: size() - 2 would wrap around for an
    // empty index list.
    for (size_t i = 0; i + 2 < mesh.indices().size(); i += 3) {
      DrawnTriangle triangle;
      const uint32_t first = mesh.indices()[i];
      // The first corner's tint stands for the whole triangle. Multiplying it into the material's
      // colour makes two ways of colouring compare equal: a 0.6 material without tints, and a
      // white material with a 0.6 tint.
      const glm::vec4 tint = mesh.colors().empty() ? glm::vec4(1.0f) : mesh.colors()[first];
      for (int corner = 0; corner < 3; ++corner)
        triangle.corners[corner] = posed[mesh.indices()[i + static_cast<size_t>(corner)]];
      triangle.color = glm::vec3(base.r * tint.r, base.g * tint.g, base.b * tint.b);
      triangle.texture = material ? material->mainTexture() : "";
      drawn.push_back(triangle);
    }
  }
  return drawn;
}

// A rigid renderer's triangles as the window draws them: the shape or mesh at its transform.
std::vector<DrawnTriangle> RigidDrawingOf(const std::vector<MeshRenderer*>& renderers) {
  // Shapes come as a plain run of corners, three to a triangle, while meshes are indexed. Meshes
  // are unrolled through their indices first, so one loop below serves both. Vertex tints are not
  // read here, so this suits untinted meshes.
  std::vector<DrawnTriangle> drawn;
  for (const MeshRenderer* renderer : renderers) {
    std::vector<glm::vec3> corners;
    if (renderer->primitive() != PrimitiveMesh::None) {
      for (const ShapeVertex& vertex : BuildPrimitiveShape(renderer->primitive()))
        corners.push_back(vertex.position);
    } else {
      for (uint32_t index : renderer->mesh()->indices())
        corners.push_back(renderer->mesh()->positions()[index]);
    }
    const glm::mat4 world = renderer->transform().localToWorldMatrix();
    const Material* material = renderer->sharedMaterial();
    const Color base = material ? material->color() : Color::White();
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
      DrawnTriangle triangle;
      for (int corner = 0; corner < 3; ++corner)
        triangle.corners[corner] =
            glm::vec3(world * glm::vec4(corners[i + static_cast<size_t>(corner)], 1.0f));
      triangle.color = glm::vec3(base.r, base.g, base.b);
      triangle.texture = material ? material->mainTexture() : "";
      drawn.push_back(triangle);
    }
  }
  return drawn;
}

std::vector<DrawnTriangle> Joined(std::vector<DrawnTriangle> a,
                                  const std::vector<DrawnTriangle>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Corners are compared in order, so a merge that reversed a triangle, or began it at another
// corner, would count as different. Positions may differ by 1e-4 and colours by less than 1e-5.
bool SameTriangle(const DrawnTriangle& a, const DrawnTriangle& b) {
  for (int corner = 0; corner < 3; ++corner)
    if (glm::distance(a.corners[corner], b.corners[corner]) > 1e-4f) return false;
  return glm::distance(a.color, b.color) < 1e-5f && a.texture == b.texture;
}

// Every triangle drawn once, the same, in any order.
void ExpectSameDrawing(const std::vector<DrawnTriangle>& expected,
                       const std::vector<DrawnTriangle>& actual) {
  // Equal counts plus one distinct partner for each expected triangle mean that nothing is
  // missing, extra or drawn twice. The assertion leaves only this function, so the calling test
  // goes on.
  ASSERT_EQ(actual.size(), expected.size());
  // Marks triangles already paired. Without it, two identical expected triangles could both match
  // a single drawn one, and a lost duplicate would go unnoticed.
  std::vector<bool> used(actual.size(), false);
  for (size_t e = 0; e < expected.size(); ++e) {
    bool found = false;
    for (size_t a = 0; a < actual.size() && !found; ++a) {
      if (used[a] || !SameTriangle(expected[e], actual[a])) continue;
      used[a] = found = true;
    }
    EXPECT_TRUE(found) << "triangle " << e << " is not drawn where it was";
  }
}

// Two bones, an upper one and a lower one hanging from it, and five parts: skin (textured)
// and flesh boxes on the upper bone, a strip of bone across both bones, a rigid flesh mesh drawn
// at its own transform, and a flesh box whose bone is missing (so drawn at its renderer).
class SkinnedMeshMergeTest : public ::testing::Test {
 protected:
  // The setup is here and not in a constructor because ASSERT_FALSE returns from its function,
  // which a constructor doesn't allow.
  void SetUp() override {
    Scene& scene = app.scene();
    upper = &scene.CreateObject("Upper").transform();
    upper->SetPosition({0.0f, 1.0f, 0.0f});
    lower = &scene.CreateObject("Lower", upper).transform();
    // Relative to the upper bone, so it starts at y = 1.0 - 0.5 = 0.5 in the world, the height the
    // strip's second bind pose names.
    lower->SetLocalPosition({0.0f, -0.5f, 0.0f});
    body = &scene.CreateObject("Body");
    merge = &body->AddComponent<SkinnedMeshMerge>();

    skin->SetColor(Color(1.0f, 1.0f, 1.0f));
    skin->SetMainTexture("palette");
    flesh->SetColor(Color(0.6f, 0.05f, 0.05f));
    bone->SetColor(Color(0.9f, 0.87f, 0.78f));

    // Equal to the upper bone's starting position, so before a pose is set the boxes appear
    // exactly as authored: the skin box is centred at y = 1.0 - 0.2 = 0.8.
    const BindPose upperBind{{0.0f, 1.0f, 0.0f}};
    testsupport::MakeBoneBoxMesh(boxOnUpper, glm::vec3(0.2f), glm::vec3(0.0f, -0.2f, 0.0f),
                                 upperBind);
    testsupport::MakeBoneBoxMesh(innerBoxOnUpper, glm::vec3(0.1f), glm::vec3(0.0f, -0.2f, 0.0f),
                                 upperBind);
    // The two corners at y = 1 follow the upper bone and the two at y = 0.5 the lower one. Both
    // triangles therefore stretch between bones, and no single transform could place them.
    ASSERT_FALSE(strip.SetData({{0, 1, 0}, {0.1f, 1, 0}, {0, 0.5f, 0}, {0.1f, 0.5f, 0}},
                               {0, 2, 1, 1, 2, 3}, {}, {}, {0, 0, 1, 1},
                               {upperBind, BindPose{{0.0f, 0.5f, 0.0f}}}));
    ASSERT_FALSE(rigid.SetData({{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}}, {0, 2, 1}));

    // The tests pick parts by position, so this order matters: 0 skin, 1 flesh, 2 strip, 3 rigid,
    // 4 boneless.
    parts.push_back(&Part("Skin", boxOnUpper, skin.get(), {upper}));
    parts.push_back(&Part("Flesh", innerBoxOnUpper, flesh.get(), {upper}));
    parts.push_back(&Part("Strip", strip, bone.get(), {upper, lower}));
    SkinnedMeshRenderer& loose = Part("Rigid", rigid, flesh.get(), {});
    loose.transform().SetPosition({0.5f, 0.2f, 0.0f});
    parts.push_back(&loose);
    // This mesh does carry bone indices, but its renderer gets no bones to go with them, so it
    // must be placed by the renderer's own transform.
    SkinnedMeshRenderer& boneless = Part("Boneless", boxOnUpper, flesh.get(), {});
    boneless.transform().SetPosition({-0.5f, 0.0f, 0.3f});
    parts.push_back(&boneless);
  }

  // Hangs the object under the body but doesn't add it to parts; SetUp does that itself, so tests
  // can build extra renderers without changing the shared list.
  SkinnedMeshRenderer& Part(const std::string& name, Mesh& mesh, Material* material,
                            std::vector<Transform*> bones) {
    GameObject& object = app.scene().CreateObject(name, &body->transform());
    auto& renderer = object.AddComponent<SkinnedMeshRenderer>();
    renderer.SetMesh(&mesh);
    renderer.SetSharedMaterial(material);
    std::vector<Ref<Transform>> refs(bones.begin(), bones.end());
    renderer.SetBones(std::move(refs));
    return renderer;
  }

  // A pose none of the parts was built in.
  void Pose(float angle) {
    // The lower bone's turn comes on top of the upper's, so the strip bends between them. The
    // rigid part moves through its own transform: an angle of 0.4 puts it at y = 0.6, and -0.7 at
    // y = -0.5.
    upper->SetRotation(glm::angleAxis(angle, glm::normalize(glm::vec3(1.0f, 0.3f, 0.0f))));
    lower->SetLocalRotation(glm::angleAxis(-2.0f * angle, glm::vec3(0.0f, 0.0f, 1.0f)));
    parts[3]->transform().SetPosition({0.5f, 0.2f + angle, 0.0f});
  }

  // What the window's renderer would draw now.
  std::vector<SkinnedMeshRenderer*> Drawing() {
    // Asks the scene instead of the parts list, so merged renderers and released parts are both
    // found. A part drawn by itself and by the merge at once would appear twice and fail the
    // count.
    std::vector<SkinnedMeshRenderer*> drawn;
    for (SkinnedMeshRenderer* renderer : app.scene().FindObjectsOfType<SkinnedMeshRenderer>())
      if (renderer->isActiveAndEnabled() && renderer->mesh()) drawn.push_back(renderer);
    return drawn;
  }

  Application app{std::make_unique<FixedTimeSource>(1.0f / 60)};
  Transform* upper = nullptr;
  Transform* lower = nullptr;
  GameObject* body = nullptr;
  SkinnedMeshMerge* merge = nullptr;
  // Separate clones, so that recolouring one of the three in a test leaves the other two alone.
  std::shared_ptr<Material> skin = Material("Diffuse").Clone();
  std::shared_ptr<Material> flesh = Material("Diffuse").Clone();
  std::shared_ptr<Material> bone = Material("Diffuse").Clone();
  Mesh boxOnUpper, innerBoxOnUpper, strip, rigid;
  std::vector<SkinnedMeshRenderer*> parts;
};

TEST_F(SkinnedMeshMergeTest, DrawsEveryPartWhereItsOwnRendererWouldInOneMeshPerLook) {
  Pose(0.4f);
  // Taken before merging. The first comparison runs without a frame in between, so Merge has to
  // give a complete drawing by itself.
  const std::vector<DrawnTriangle> unmerged = DrawingOf(parts);
  merge->Merge(parts);
  for (SkinnedMeshRenderer* part : parts) {
    EXPECT_TRUE(merge->Holds(*part));
    EXPECT_FALSE(part->enabled());
  }
  // The textured skin, and the plain colours together.
  EXPECT_EQ(merge->mergedRenderers().size(), 2u);
  ExpectSameDrawing(unmerged, DrawingOf(Drawing()));

  // Now both sides are computed after the merge: the disabled parts tell where their triangles
  // belong in the new pose, and the merged renderers must put them there.
  for (float angle : {-0.7f, 1.3f}) {
    SCOPED_TRACE(angle);
    Pose(angle);
    app.RunFrame();
    ExpectSameDrawing(DrawingOf(parts), DrawingOf(Drawing()));
  }
}

TEST_F(SkinnedMeshMergeTest, APartReleasedDrawsItselfAndLeavesTheMergedMeshByTheNextFrame) {
  merge->Merge(parts);
  Pose(0.3f);
  // The pose stays fixed from here on, so this one drawing serves for both later comparisons,
  // whoever draws which part.
  const std::vector<DrawnTriangle> whole = DrawingOf(parts);
  // Two at once, as a blast tears them.
  EXPECT_TRUE(merge->Release(*parts[1]));
  EXPECT_TRUE(merge->Release(*parts[2]));
  // The part is no longer held after the first release, so a second one reports false and changes
  // nothing.
  EXPECT_FALSE(merge->Release(*parts[2]));
  EXPECT_TRUE(parts[1]->enabled());
  EXPECT_TRUE(parts[2]->enabled());
  EXPECT_FALSE(merge->Holds(*parts[1]));
  app.RunFrame();
  ExpectSameDrawing(whole, DrawingOf(Drawing()));

  // Goes over the two released parts as well; their false results are ignored on purpose. With no
  // part left, the merge must keep no renderer of its own.
  for (SkinnedMeshRenderer* part : parts)
    merge->Release(*part);
  app.RunFrame();
  EXPECT_TRUE(merge->mergedRenderers().empty());
  ExpectSameDrawing(whole, DrawingOf(Drawing()));
}

TEST_F(SkinnedMeshMergeTest, FollowsWhatChangesOnItsPartsAfterTheMerge) {
  merge->Merge(parts);
  Pose(0.2f);
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The changes add up, since one merge lives through the whole list: the part shown again still
  // has its earlier colour. Freeing the lower bone comes last because the fixture's pointer to it
  // must not be used afterwards.
  const Change changes[] = {
      {"a colour", [&] { flesh->SetColor(Color(0.1f, 0.7f, 0.2f)); }},
      {"a texture", [&] { bone->SetMainTexture("bone"); }},
      {"a material", [&] { parts[0]->SetSharedMaterial(bone.get()); }},
      {"a mesh", [&] { parts[4]->SetMesh(&innerBoxOnUpper); }},
      {"a part hidden", [&] { parts[1]->gameObject().SetActive(false); }},
      {"a part shown", [&] { parts[1]->gameObject().SetActive(true); }},
      {"a bone freed", [&] { app.scene().Destroy(lower->gameObject()); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    app.RunFrame();
    // Chosen by active objects and not by enabled(), because merged parts are disabled although
    // they are still meant to be seen.
    std::vector<SkinnedMeshRenderer*> shown;
    for (SkinnedMeshRenderer* part : parts)
      if (part->gameObject().activeInHierarchy()) shown.push_back(part);
    ExpectSameDrawing(DrawingOf(shown), DrawingOf(Drawing()));
  }
}

TEST_F(SkinnedMeshMergeTest, APartTurnedSeeThroughDrawsItselfAgain) {
  merge->Merge(parts);
  // Alpha falls to 0.5 on the material used by the strip alone, so just parts[2] has to leave.
  // DrawnTriangle keeps no alpha, which is why Holds and enabled are checked directly.
  bone->SetColor(Color(0.9f, 0.87f, 0.78f, 0.5f));
  app.RunFrame();
  EXPECT_FALSE(merge->Holds(*parts[2]));
  EXPECT_TRUE(parts[2]->enabled());
  ExpectSameDrawing(DrawingOf(parts), DrawingOf(Drawing()));
}

TEST_F(SkinnedMeshMergeTest, LeavesAlonePartsItCannotDrawAsTheyAre) {
  SkinnedMeshRenderer& disabled = Part("Disabled", boxOnUpper, flesh.get(), {upper});
  disabled.SetEnabled(false);
  std::shared_ptr<Material> glass = Material("Diffuse").Clone();
  glass->SetColor(Color(1.0f, 1.0f, 1.0f, 0.4f));
  SkinnedMeshRenderer& seeThrough = Part("Glass", boxOnUpper, glass.get(), {upper});
  std::shared_ptr<Material> glow = Material("Particles/Additive").Clone();
  SkinnedMeshRenderer& additive = Part("Glow", boxOnUpper, glow.get(), {upper});
  // A single renderer with two materials, which can't be reduced to one look.
  MeshRenderer& twoLooks = app.scene().CreateObject("TwoLooks").AddComponent<MeshRenderer>();
  twoLooks.SetPrimitive(PrimitiveMesh::Box);
  twoLooks.SetSharedMaterials({flesh.get(), bone.get()});
  // The trailing null has to be passed over without harm.
  merge->Merge(std::vector<Renderer*>{&disabled, &seeThrough, &additive, &twoLooks, nullptr});
  for (const Renderer* part : std::vector<Renderer*>{&disabled, &seeThrough, &additive, &twoLooks})
    EXPECT_FALSE(merge->Holds(*part)) << part->gameObject().name();
  EXPECT_FALSE(merge->Take(twoLooks));
  EXPECT_TRUE(twoLooks.enabled());
  // Being turned down must not alter a renderer: the one disabled beforehand stays off, while the
  // others stay on.
  EXPECT_FALSE(disabled.enabled());
  EXPECT_TRUE(seeThrough.enabled());
  EXPECT_TRUE(merge->mergedRenderers().empty());
}

// A hat on the upper bone (a squashed, turned sphere), a rigid mesh and a box that is taken
// later, as a piece torn off would be: all follow their own transforms inside the merge.
TEST_F(SkinnedMeshMergeTest, RigidPartsAndShapesDrawInTheMergeWhereverTheyGo) {
  // Builds a plain MeshRenderer without shape or mesh, which the caller sets next. A null parent
  // puts the object at the top of the scene.
  const auto rigidPart = [&](const std::string& name, Transform* parent, Material* material) {
    MeshRenderer& renderer = app.scene().CreateObject(name, parent).AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(material);
    return &renderer;
  };
  MeshRenderer* hat = rigidPart("Hat", upper, bone.get());
  hat->SetPrimitive(PrimitiveMesh::Sphere);
  hat->transform().SetLocalPosition({0.0f, 0.3f, 0.1f});
  hat->transform().SetLocalScale({0.3f, 0.1f, 0.4f});
  hat->transform().SetLocalRotation(glm::angleAxis(0.4f, glm::vec3(0, 0, 1)));
  MeshRenderer* lump = rigidPart("Lump", lower, flesh.get());
  lump->SetMesh(&rigid);
  MeshRenderer* piece = rigidPart("Piece", nullptr, skin.get());
  piece->SetPrimitive(PrimitiveMesh::Box);
  piece->transform().SetPosition({1.0f, 0.0f, 0.0f});
  std::vector<Renderer*> all(parts.begin(), parts.end());
  all.push_back(hat);
  all.push_back(lump);
  merge->Merge(all);
  EXPECT_TRUE(merge->Holds(*hat));
  EXPECT_FALSE(hat->enabled());
  // Hat and lump bring no new look: their untextured materials join the plain colours, while the
  // textured skin stays apart. The piece taken below uses the skin material, so the count must
  // still be 2 afterwards.
  const size_t looks = merge->mergedRenderers().size();
  EXPECT_EQ(looks, 2u);

  // Taken, the piece draws itself until the next rebuild, and then only in the merge.
  EXPECT_TRUE(merge->Take(*piece));
  // Already taken, so the second call is refused, and the piece can't end up in the merge twice.
  EXPECT_FALSE(merge->Take(*piece));
  EXPECT_TRUE(piece->enabled());
  app.RunFrame();
  EXPECT_FALSE(piece->enabled());
  EXPECT_EQ(merge->mergedRenderers().size(), looks);

  Pose(0.6f);
  // Keeps the hat's place in the world but cuts it off from the upper bone. No frame runs between
  // these moves and the comparison, so the merged renderers must read the parts' transforms
  // directly.
  hat->transform().SetParent(nullptr, true);
  piece->transform().SetLocalScale(glm::vec3(0.25f, 0.5f, 0.1f));
  piece->transform().SetRotation(glm::angleAxis(1.1f, glm::normalize(glm::vec3(1, 1, 0))));
  const std::vector<MeshRenderer*> rigidParts{hat, lump, piece};
  ExpectSameDrawing(Joined(DrawingOf(parts), RigidDrawingOf(rigidParts)),
                    DrawingOf(merge->mergedRenderers()));

  // Freed, a piece leaves the merge; shown again by someone else, a part draws itself.
  app.scene().Destroy(piece->gameObject());
  // Enabling a held part from outside is read as a wish to draw by itself, so the merge has to let
  // go of it and not switch it off again. The expected drawing is then the skinned parts and the
  // hat.
  lump->SetEnabled(true);
  app.RunFrame();
  EXPECT_FALSE(merge->Holds(*lump));
  EXPECT_TRUE(lump->enabled());
  ExpectSameDrawing(Joined(DrawingOf(parts), RigidDrawingOf({hat})),
                    DrawingOf(merge->mergedRenderers()));
}

TEST_F(SkinnedMeshMergeTest, ALookWithMoreBonesThanOneDrawTakesIsSplit) {
  std::vector<SkinnedMeshRenderer*> many;
  // One bone to each piece and one look for the lot, so the bone count alone forces the split:
  // kMaxBones + 8 bones need a second mesh. The spacing and turns keep the pieces from coinciding,
  // which would hide a mix-up.
  for (int i = 0; i < SkinnedMeshMerge::kMaxBones + 8; ++i) {
    Transform& own = app.scene().CreateObject("Bone", upper).transform();
    own.SetLocalPosition({0.05f * static_cast<float>(i), 0.0f, 0.0f});
    own.SetLocalRotation(glm::angleAxis(0.1f * static_cast<float>(i), glm::vec3(0, 1, 0)));
    many.push_back(&Part("Piece", innerBoxOnUpper, flesh.get(), {&own}));
  }
  merge->Merge(many);
  Pose(0.5f);
  const std::vector<SkinnedMeshRenderer*> merged = merge->mergedRenderers();
  EXPECT_EQ(merged.size(), 2u);
  for (const SkinnedMeshRenderer* renderer : merged)
    EXPECT_LE(static_cast<int>(renderer->mesh()->bindPoses().size()), SkinnedMeshMerge::kMaxBones);
  ExpectSameDrawing(DrawingOf(many), DrawingOf(merged));
}

TEST_F(SkinnedMeshMergeTest, PartsDrawThemselvesOnceTheMergeIsGone) {
  merge->Merge(parts);
  // Destroys just the component; the body and the parts beneath it remain, and after a frame the
  // parts must be switched on again.
  app.scene().Destroy(*merge);
  app.RunFrame();
  for (const SkinnedMeshRenderer* part : parts)
    EXPECT_TRUE(part->enabled()) << part->gameObject().name();
  ExpectSameDrawing(DrawingOf(parts), DrawingOf(Drawing()));
}

}  // namespace
}  // namespace engine
