// Every engine type that authored files may name, made known to the registry whenever the asset
// store is used: a type whose header no linked code includes would otherwise stay unknown.
#include "engine/data/engine_types.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/legacy_animation.h"
#include "engine/math/bezier_spline.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/free_piece.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/joint.h"
#include "engine/physics/joint_drive.h"
#include "engine/physics/marionette.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/project_settings.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/audio_source.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/decal_projector.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_merge.h"
#include "engine/services/ad_card.h"
#include "engine/services/ad_settings.h"
#include "engine/services/camera_shake.h"
#include "engine/services/floating_number.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

// Each call is made for its side effect: TypeRegistry::Get makes the type known by name, and the
// returned type info is dropped. The AssetStore constructor runs this, so the whole list repeats
// for every store created. AssetStore::Load also calls Get for its type, so asking for one that is
// already known is ordinary. A new engine type that authored files should name needs its header
// included above and a line here.
void RegisterEngineTypes() {
  // The lines run alphabetically by type name rather than by header, so a missing or doubled entry
  // is easy to spot.
  TypeRegistry::Get<AdCard>();
  TypeRegistry::Get<AdSimulationSettings>();
  TypeRegistry::Get<Animator>();
  TypeRegistry::Get<AnimatorController>();
  TypeRegistry::Get<AudioSource>();
  TypeRegistry::Get<BezierSpline>();
  TypeRegistry::Get<BlobShadow>();
  TypeRegistry::Get<BoxCollider>();
  TypeRegistry::Get<Button>();
  TypeRegistry::Get<Camera>();
  TypeRegistry::Get<CameraShake>();
  TypeRegistry::Get<Canvas>();
  TypeRegistry::Get<CapsuleCollider>();
  TypeRegistry::Get<CharacterController>();
  TypeRegistry::Get<CharacterJoint>();
  // General names such as Collider, Joint and Renderer have their own lines beside specific ones
  // such as BoxCollider, so the list does not count on one registration bringing in another.
  TypeRegistry::Get<Collider>();
  TypeRegistry::Get<DecalProjector>();
  TypeRegistry::Get<FadeGroup>();
  TypeRegistry::Get<FixedJoint>();
  TypeRegistry::Get<FloatingNumber>();
  TypeRegistry::Get<FreePiece>();
  TypeRegistry::Get<Graphic>();
  TypeRegistry::Get<GridLayoutGroup>();
  TypeRegistry::Get<HingeJoint>();
  TypeRegistry::Get<Image>();
  TypeRegistry::Get<Joint>();
  TypeRegistry::Get<JointDrive>();
  // Some types, such as JointLimits, LayerName and ScreenCover, have no include of the same name
  // above; their declarations arrive through another header. An include that seems to match no
  // line may therefore still be needed.
  TypeRegistry::Get<JointLimits>();
  TypeRegistry::Get<LayerName>();
  TypeRegistry::Get<LayerPair>();
  TypeRegistry::Get<LegacyAnimation>();
  TypeRegistry::Get<Light>();
  TypeRegistry::Get<Marionette>();
  TypeRegistry::Get<MarionetteMuscle>();
  TypeRegistry::Get<Material>();
  TypeRegistry::Get<Mesh>();
  TypeRegistry::Get<MeshCollider>();
  TypeRegistry::Get<MeshRenderer>();
  TypeRegistry::Get<MuscleHitReceiver>();
  TypeRegistry::Get<ParticleSystem>();
  TypeRegistry::Get<ProjectSettings>();
  TypeRegistry::Get<RectTransform>();
  TypeRegistry::Get<Renderer>();
  TypeRegistry::Get<Rigidbody>();
  TypeRegistry::Get<SafeArea>();
  TypeRegistry::Get<ScreenCover>();
  TypeRegistry::Get<Selectable>();
  TypeRegistry::Get<SkinnedMeshMerge>();
  TypeRegistry::Get<SkinnedMeshRenderer>();
  TypeRegistry::Get<Slider>();
  TypeRegistry::Get<SphereCollider>();
  TypeRegistry::Get<Text>();
  // AnimationCurve has no line in this list: it is a value read through its own Codec
  // specialization.
  TypeRegistry::Get<Toggle>();
}

}  // namespace engine
