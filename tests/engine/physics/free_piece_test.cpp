/*
 * Follows parts of a posed figure as they turn into separate physics pieces. A piece is prepared
 * while still attached, comes off in the exact pose it is drawn in, is thrown as a dynamic body,
 * may carry other pieces fastened to it and finally shrinks away or is destroyed. The drawn
 * vertices are compared before and after each hand-over, and the physics world's object and
 * constraint counts are compared with a baseline to prove that nothing stays behind. Destruction
 * takes effect during a frame, so the tests run one before they count.
 */
#include <algorithm>
#include <memory>

#include "engine/physics/free_piece.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/renderer.h"
#include "physics_test_support.h"
#include "support/test_meshes.h"

namespace physics_test {

// Destroys its target the first time its object touches something.
class DestroyOnTouch : public engine::Component {
  ENGINE_TYPE(DestroyOnTouch) {}

  void OnCollisionEnter(const engine::Collision&) override {
    // The reference yields null once the target is gone, so later touches only count. Destroying
    // the own object is possible here because it is freed at the end of the frame, and the
    // increment below still runs on a live component.
    if (engine::GameObject* doomed = target.Get()) scene().Destroy(*doomed);
    ++touches;
  }

  engine::Ref<engine::GameObject> target;
  int touches = 0;
};
ENGINE_REGISTER(DestroyOnTouch)

namespace {

using engine::FreePiece;
using engine::GameObject;
using engine::Mesh;
using engine::MeshRenderer;
using engine::SkinnedMeshRenderer;

constexpr int kPieceLayer = 9;

// Where a rigid renderer draws its mesh.
std::vector<glm::vec3> Drawn(const MeshRenderer& renderer) {
  std::vector<glm::vec3> drawn;
  const glm::mat4 model = renderer.transform().localToWorldMatrix();
  // Vertices keep the mesh's order, which lets them be compared index by index with the skinned
  // vertices.
  for (const glm::vec3& position : renderer.mesh()->positions())
    drawn.push_back(glm::vec3(model * glm::vec4(position, 1.0f)));
  return drawn;
}

// Returns the largest distance between vertices of equal index. Lists of different length give
// 1e9, which fails any tolerance instead of quietly comparing the shared part.
float FarthestApart(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
  float farthest = 0.0f;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    farthest = std::max(farthest, glm::distance(a[i], b[i]));
  return a.size() == b.size() ? farthest : 1e9f;
}

// A zombie's arm: Zombie / Skeleton / UpperArm / Hand bones, and Zombie / Body holding the two
// skinned parts, each a box hanging below its bone.
class FreePieceTest : public PhysicsTest {
 protected:
  FreePieceTest() {
    Ground();
    // Taken after the ground exists and before the figure does, so the ground is part of the
    // baseline and whatever the pieces add shows up as a difference.
    baseline_ = world().bulletCounts();
    zombie_ = &scene().CreateObject("Zombie");
    zombie_->transform().SetPosition({0, 0, 0});
    GameObject& skeleton = Child(*zombie_, "Skeleton");
    upperArm_ = &Child(skeleton, "UpperArm");
    upperArm_->transform().SetLocalPosition({0, 1.6f, 0});
    hand_ = &Child(*upperArm_, "Hand");
    // The hand bone ends up at height 1.2, right where the 0.4 long upper arm box ends. Bones must
    // be in place before Part is called, since it binds the mesh at the bone's position at that
    // moment.
    hand_->transform().SetLocalPosition({0, -0.4f, 0});
    body_ = &Child(*zombie_, "Body");
    armSkin_ = &Part("UpperArm_Skin", *upperArm_, armMesh_, {0.12f, 0.4f, 0.12f});
    handSkin_ = &Part("Hand_Skin", *hand_, handMesh_, {0.08f, 0.15f, 0.04f});
    container_ = &scene().CreateObject("Runtime");
  }

  GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& child = scene().CreateObject(name);
    // Passing false keeps the local transform instead of the world one, so a new child starts at
    // its parent's origin and SetLocalPosition then places it.
    child.transform().SetParent(&parent.transform(), false);
    return child;
  }

  // A skinned part bound with its bone where the bone is now.
  SkinnedMeshRenderer& Part(const std::string& name, GameObject& bone, Mesh& mesh, glm::vec3 size) {
    engine::BindPose bind;
    bind.position = bone.transform().position();
    // The offset of half the height puts the box's top at the bone: the arm's box reaches from the
    // bone down to 0.4 below it.
    testsupport::MakeBoneBoxMesh(mesh, size, {0, -size.y * 0.5f, 0}, bind);
    GameObject& part = Child(*body_, name);
    auto& skin = part.AddComponent<SkinnedMeshRenderer>();
    skin.SetMesh(&mesh);
    skin.SetBones({engine::Ref<engine::Transform>(&bone.transform())});
    skin.material().SetColor({0.8f, 0.2f, 0.2f, 1});
    return skin;
  }

  // The arm swings and the zombie turns, for `frames` frames.
  void Swing(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++swing_;
      upperArm_->transform().SetLocalRotation(glm::angleAxis(0.05f * swing_, glm::vec3(1, 0, 0)));
      hand_->transform().SetLocalRotation(glm::angleAxis(0.03f * swing_, glm::vec3(0, 0, 1)));
      zombie_->transform().SetRotation(glm::angleAxis(0.02f * swing_, glm::vec3(0, 1, 0)));
      Frames(1);
    }
  }

  FreePiece& Prepare(SkinnedMeshRenderer& skin) {
    FreePiece* piece = FreePiece::Prepare(skin.gameObject());
    EXPECT_NE(piece, nullptr);
    return *piece;
  }

  // Call it after a frame has run since the last Destroy; until then the destroyed bodies may
  // still be counted.
  void ExpectNothingLeft() {
    const engine::PhysicsWorld::BulletCounts counts = world().bulletCounts();
    EXPECT_EQ(counts.objects, baseline_.objects);
    EXPECT_EQ(counts.constraints, baseline_.constraints);
  }

  engine::PhysicsWorld::BulletCounts baseline_;
  GameObject* zombie_ = nullptr;
  GameObject* upperArm_ = nullptr;
  GameObject* hand_ = nullptr;
  GameObject* body_ = nullptr;
  GameObject* container_ = nullptr;
  Mesh armMesh_;
  Mesh handMesh_;
  SkinnedMeshRenderer* armSkin_ = nullptr;
  SkinnedMeshRenderer* handSkin_ = nullptr;
  int swing_ = 0;
};

TEST_F(FreePieceTest, APreparedPieceWaitsHiddenAndCostsThePhysicsWorldNothing) {
  // Switched off before preparing, so that the check on the rigid renderer shows the setting is
  // carried over and is not just a default.
  armSkin_->SetCastShadows(false);
  FreePiece& piece = Prepare(*armSkin_);
  // Preparing the same part twice returns the existing piece, so callers may repeat it without
  // adding a second set of components.
  EXPECT_EQ(FreePiece::Prepare(armSkin_->gameObject()), &piece);
  MeshRenderer* rigid = piece.meshRenderer();
  ASSERT_NE(rigid, nullptr);
  EXPECT_FALSE(rigid->enabled());
  EXPECT_EQ(rigid->mesh(), &armMesh_);
  EXPECT_EQ(rigid->sharedMaterials(), armSkin_->sharedMaterials());
  EXPECT_FALSE(rigid->castShadows());
  auto* hull = dynamic_cast<engine::MeshCollider*>(piece.collider());
  ASSERT_NE(hull, nullptr);
  EXPECT_FALSE(hull->enabled());
  EXPECT_EQ(hull->mesh(), &armMesh_);
  ASSERT_NE(piece.rigidbody(), nullptr);
  EXPECT_TRUE(piece.rigidbody()->isKinematic());
  EXPECT_FALSE(piece.cameOff());
  // The piece owns a Rigidbody and a hull, yet while it waits, several frames of movement must
  // leave the world's counts at the baseline.
  Swing(5);
  ExpectNothingLeft();

  // A primitive part gets a fitted primitive collider; a part that draws nothing is no piece.
  GameObject& lump = Child(*body_, "Lump");
  lump.AddComponent<MeshRenderer>().SetPrimitive(engine::PrimitiveMesh::Capsule);
  FreePiece* lumpPiece = FreePiece::Prepare(lump);
  ASSERT_NE(lumpPiece, nullptr);
  EXPECT_NE(dynamic_cast<engine::CapsuleCollider*>(lumpPiece->collider()), nullptr);
  // A part that is already rigid keeps its own renderer; only a skinned part needs an additional
  // one.
  EXPECT_EQ(lumpPiece->meshRenderer(), lump.GetComponent<MeshRenderer>());
  EXPECT_EQ(FreePiece::Prepare(Child(*body_, "Empty")), nullptr);
  // The second argument turns the collider off, and the piece is still created without it.
  FreePiece* bare = FreePiece::Prepare(handSkin_->gameObject(), false);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->collider(), nullptr);
}

TEST_F(FreePieceTest, APieceComesOffWhereItIsDrawnFallsAndSettlesOnTheGround) {
  FreePiece& piece = Prepare(*armSkin_);
  Swing(12);
  // Captured before the part comes off, as the reference for where the rigid copy has to appear.
  // At this point all three rotations are non-zero, so an error in any of them would show.
  const std::vector<glm::vec3> skinned = armSkin_->PosedVertices();
  piece.ComeOff(&container_->transform(), kPieceLayer);
  EXPECT_TRUE(piece.cameOff());
  EXPECT_FALSE(armSkin_->enabled());
  ASSERT_TRUE(piece.meshRenderer()->enabled());
  EXPECT_LT(FarthestApart(Drawn(*piece.meshRenderer()), skinned), 1e-4f);
  EXPECT_EQ(piece.transform().parent(), &container_->transform());
  EXPECT_EQ(piece.gameObject().layer(), kPieceLayer);
  EXPECT_TRUE(piece.collider()->enabled());

  // Still kinematic: the zombie moving on does not carry it along.
  Swing(3);
  // The figure has turned and swung three frames further, so a piece still tied to it would have
  // moved by more than the tolerance.
  EXPECT_LT(FarthestApart(Drawn(*piece.meshRenderer()), skinned), 1e-4f);

  // Throwing switches the body from kinematic to dynamic. The values are read back before a frame
  // runs, while gravity and contacts have not yet changed them.
  piece.Throw({.mass = 2.0f, .velocity = {1.5f, 0, 0}, .angularVelocity = {0, 0, 4}});
  engine::Rigidbody& body = *piece.rigidbody();
  EXPECT_FALSE(body.isKinematic());
  EXPECT_FLOAT_EQ(body.mass(), 2.0f);
  EXPECT_NEAR(body.velocity().x, 1.5f, 1e-4f);
  EXPECT_NEAR(body.angularVelocity().z, 4.0f, 1e-4f);
  Frames(250);
  EXPECT_TRUE(body.IsSleeping() || glm::length(body.velocity()) < 0.02f);
  const std::vector<glm::vec3> resting = Drawn(*piece.meshRenderer());
  // The lowest drawn vertex has to lie on the ground at 0, whichever side the piece came to rest
  // on.
  const float lowest =
      std::min_element(resting.begin(), resting.end(), [](glm::vec3 a, glm::vec3 b) {
        return a.y < b.y;
      })->y;
  EXPECT_NEAR(lowest, 0.0f, 0.03f);
  // The fall of a little over a metre takes about half a second, in which 1.5 m/s carries the
  // piece some 0.7 sideways. Staying near x = 0 would mean the throw was lost.
  EXPECT_GT(body.worldCenterOfMass().x, 0.2f);
}

TEST_F(FreePieceTest, PiecesFastenedToAPieceMoveWithIt) {
  FreePiece& arm = Prepare(*armSkin_);
  FreePiece& hand = Prepare(*handSkin_);
  Swing(8);
  const std::vector<glm::vec3> handSkinned = handSkin_->PosedVertices();
  arm.ComeOff(&container_->transform(), kPieceLayer);
  // The arm has to be off before the hand is fastened, because the hand becomes its child.
  // Fastening also removes the hand's own Rigidbody, which leaves the arm's body as the nearest
  // one for its collider.
  hand.FastenTo(arm.transform(), kPieceLayer);
  EXPECT_LT(FarthestApart(Drawn(*hand.meshRenderer()), handSkinned), 1e-4f);
  EXPECT_EQ(hand.transform().parent(), &arm.transform());
  EXPECT_EQ(hand.rigidbody(), nullptr);
  // The hand's hull is part of the arm's body now.
  EXPECT_EQ(hand.collider()->attachedRigidbody(), arm.rigidbody());
  // Remembered before the throw. The simulation moves only the arm's transform, so the hand's
  // local pose must come out exactly equal afterwards.
  const glm::vec3 handInArm = hand.transform().localPosition();
  const glm::quat turnInArm = hand.transform().localRotation();

  arm.Throw({.velocity = {0, 2, 1}, .angularVelocity = {3, 0, 0}});
  Frames(60);
  EXPECT_EQ(hand.gameObject().GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(hand.transform().localPosition(), handInArm);
  EXPECT_EQ(hand.transform().localRotation(), turnInArm);
  EXPECT_GT(glm::distance(arm.transform().position(), glm::vec3(0, 1.6f, 0)), 0.2f);
  // One body for both pieces.
  EXPECT_EQ(world().bulletCounts().objects, baseline_.objects + 1);

  // The hand is a child of the arm and goes with it, which must take the shared body and both
  // colliders out of the world.
  scene().Destroy(arm.gameObject());
  Frames(1);
  ExpectNothingLeft();
}

TEST_F(FreePieceTest, AShrinkingPieceIsDestroyedWithNothingLeftBehind) {
  FreePiece& piece = Prepare(*armSkin_);
  Swing(4);
  // Thrown without a ComeOff first, the piece detaches by itself and ends up at the scene's root,
  // as the null parent below confirms.
  piece.Throw({.velocity = {0, 1, 0}});
  // The piece destroys itself later, so the test watches it through a reference that turns false
  // then.
  engine::Ref<GameObject> object(&piece.gameObject());
  EXPECT_EQ(object->transform().parent(), nullptr);
  piece.ShrinkAway(1.3f);
  Frames(30);  // 0.6 s
  ASSERT_TRUE(object);
  const float halfWay = object->transform().localScale().x;
  EXPECT_GT(halfWay, 0.5f);
  EXPECT_LT(halfWay, 1.0f);
  Frames(30);  // 1.2 s
  ASSERT_TRUE(object);
  EXPECT_LT(object->transform().localScale().x, halfWay);
  // These ten frames bring the total to 1.4 s, past the 1.3 s given for shrinking, so the object
  // must be gone.
  Frames(10);
  EXPECT_FALSE(object);
  ExpectNothingLeft();
  // The zombie it came from is untouched and goes cleanly too.
  EXPECT_TRUE(handSkin_->enabled());
  scene().Destroy(*zombie_);
  Frames(1);
  ExpectNothingLeft();
}

// Names the object that is destroyed during the contact message; each value runs the test below
// once.
enum class Doomed { Piece, Container, FastenedChild, Zombie };

std::string DoomedName(Doomed doomed) {
  switch (doomed) {
    case Doomed::Piece:
      return "Piece";
    case Doomed::Container:
      return "Container";
    case Doomed::FastenedChild:
      return "FastenedChild";
    case Doomed::Zombie:
      return "Zombie";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

class FreePieceDestroyTest : public FreePieceTest, public ::testing::WithParamInterface<Doomed> {};

TEST_P(FreePieceDestroyTest, DestroyedFromInsideAContactMessageLeavesNothingBehind) {
  FreePiece& arm = Prepare(*armSkin_);
  FreePiece& hand = Prepare(*handSkin_);
  // Another piece still waiting on the zombie.
  GameObject& spare = Child(*body_, "Spare");
  spare.AddComponent<MeshRenderer>().SetPrimitive(engine::PrimitiveMesh::Box);
  FreePiece::Prepare(spare);
  Swing(3);
  arm.ComeOff(&container_->transform(), kPieceLayer);
  hand.FastenTo(arm.transform(), kPieceLayer);
  // The downward speed makes the first touch come early, well within the frames allowed below.
  arm.Throw({.velocity = {0, -3, 0}});

  auto& trigger = arm.gameObject().AddComponent<DestroyOnTouch>();
  // The container case takes the arm and the hand with it as descendants. The figure, by contrast,
  // is no longer an ancestor of either.
  switch (GetParam()) {
    case Doomed::Piece:
      trigger.target = &arm.gameObject();
      break;
    case Doomed::Container:
      trigger.target = container_;
      break;
    case Doomed::FastenedChild:
      trigger.target = &hand.gameObject();
      break;
    case Doomed::Zombie:
      trigger.target = zombie_;
      break;
  }
  // Refers to the component on the arm and turns false when the arm's object is destroyed. The
  // loop therefore tests it before reading touches, and stops at the first touch or after 120
  // frames, 2.4 s.
  engine::Ref<DestroyOnTouch> watch(&trigger);
  for (int frame = 0; frame < 120 && watch && watch->touches == 0; ++frame)
    Frames(1);
  // Leaves time for the destruction requested inside the handler to be carried out.
  Frames(2);
  // Removes what each case has left alive. With only the hand destroyed, the arm still counts as
  // one body. With the figure destroyed, the arm lives on under the container. In the other two
  // cases the arm is already gone and the figure follows, with the waiting spare on it.
  switch (GetParam()) {
    case Doomed::FastenedChild:
      ASSERT_TRUE(watch);
      EXPECT_EQ(world().bulletCounts().objects, baseline_.objects + 1);
      scene().Destroy(arm.gameObject());
      break;
    case Doomed::Zombie:
      // The piece had left the zombie; it lies on the ground until it goes.
      ASSERT_TRUE(watch);
      scene().Destroy(*container_);
      break;
    default:
      EXPECT_FALSE(watch);
      scene().Destroy(*zombie_);
      break;
  }
  Frames(1);
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Each, FreePieceDestroyTest,
                         ::testing::Values(Doomed::Piece, Doomed::Container, Doomed::FastenedChild,
                                           Doomed::Zombie),
                         [](const ::testing::TestParamInfo<Doomed>& info) {
                           // The test framework needs a unique, non-empty name of letters, digits
                           // or underscores for each parameter, which the enumerator names fulfil.
                           return DoomedName(info.param);
                         });

}  // namespace
}  // namespace physics_test
