/*
 * Drives a ShootingController through touch events in a small scene and checks the damage,
 * tracers, ammunition reports, sounds and decals that follow. The fixture builds the shooter from
 * JSON templates, puts settings, player state and level in place, then hooks counters to the game
 * events. A press starts the aim and a release fires, so a test arranges weapon_ and the targets,
 * sends those events and lets scene time pass for cool-downs and reloads to end. The last two
 * tests use the same scene for the click-driven decals of FireSystem and the depth fitting of
 * BulletProjector.
 */
#include "game/ShootingController.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Events.h"
#include "core/PointerData.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/decal_projector.h"
#include "game/Aim.h"
#include "game/ObjectGettingDamage.h"
#include "game/weapon/Bullet.h"
#include "game/weapon/FireSystem.h"
#include "game/weapon/ShootingSettings.h"
#include "tests/game/enemy_test_support.h"

namespace Game {
namespace {

using BaseCore::Events;
using BaseCore::StatePlayerType;
using BaseCore::WeaponType;

// A zombie whose hips are a ball of 0.3 m on the shot line, 10 m ahead at eye height, with a
// skin that takes any number of hits, so every damage call shows in the hit points.
constexpr const char* kBodyOnTheShotLine = R"(
    {"name": "Ragdoll", "children": [
      {"name": "Hips", "layer": "EnemyRagdoll", "position": [0, 1.5, 0], "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "SphereCollider", "fields": {"radius": 0.3}},
        {"type": "Limb", "fields": {"Type": "Hips", "Rigidbody": {"path": "Ragdoll/Hips"}}}]},
      {"name": "LeftLeg", "layer": "EnemyRagdoll", "position": [0, 0.4, 0], "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "Limb", "fields": {"Type": "L_LowerLeg",
          "Rigidbody": {"path": "Ragdoll/LeftLeg"}}}]}
    ]},
    {"name": "Body", "children": [
      {"name": "HipsSkin", "position": [0, 1.5, 0], "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"primitive": "Box"}},
        {"type": "EnemyPart", "fields": {"Type": "Skin", "OwnerType": "Hips", "_maxHits": 100000,
          "SkinnedMesh": {"path": "Body/HipsSkin"}}}]}
    ]})";

// The player's hands with a shooting camera at eye height looking down +Z, the muzzle a little
// below it, and a tracer template with a body.
constexpr const char* kShooter = R"({"template": {
  "name": "Shooter",
  "children": [
    {"name": "Camera", "position": [0, 1.5, 0], "components": [{"type": "Camera"}],
     "children": [{"name": "Muzzle", "position": [0.2, -0.2, 0.5], "components": [
       {"type": "ParticleSystem", "fields": {"playOnAwake": false}},
       {"type": "AudioSource"}]}]},
    {"name": "Mark", "components": [{"type": "Aim"}]},
    {"name": "Hands", "components": [
      {"type": "ShootingController", "fields": {
        "_cameraShooting": {"path": "Camera"}, "_pointShot": {"path": "Camera/Muzzle"},
        "_psHitZombie": [{"path": "Effects/Blood"}], "_psHitObject": {"path": "Effects/Dust"},
        "_psHitWall": {"path": "Effects/Sparks"},
        "_prefabDecalWall": {"path": "Effects/Hole"}, "_prefabDecalFloor": {"path": "Effects/Hole"},
        "_psExplosionFire": {"path": "Camera/Muzzle"}, "_asExplosionFire": {"path": "Camera/Muzzle"},
        "_layerMask": 4294964251, "_asWeapon": {"path": "Hands"},
        "_clipsShot": ["", "pistol_bang"], "_clipsReload": ["", "pistol_reload"],
        "_clipEmpty": "click"}},
      {"type": "AudioSource"}]},
    {"name": "Effects", "active": false, "children": [
      {"name": "Blood"}, {"name": "Dust"}, {"name": "Sparks"}, {"name": "Hole"}]}
  ]}})";

// The tracer is spawned as a scene root, which is how Tracers() finds it. It takes no gravity.
constexpr const char* kTracer = R"({"template": {
  "name": "Tracer", "layer": "Bullet", "components": [
    {"type": "Rigidbody", "fields": {"useGravity": false}},
    {"type": "Bullet", "fields": {"_rigidbody": {"path": ""}}}]}})";

// Shared state for the tests: weapon_ holds the settings in force, and ammo_ and the counters
// record events sent since the end of SetUp. A test that needs a clean record calls ammo_.clear()
// or compares with a count taken beforehand.
class ShootingControllerTest : public testing::ZombieSceneTest {
 protected:
  // The order matters. The base fixture provides the app, player and folder; the files must exist
  // before they are loaded; and the app's settings and player state are in place before the
  // shooter is instantiated. The level and game state come next, because without them a release
  // does not fire.
  void SetUp() override {
    ZombieSceneTest::SetUp();
    BaseCore::testing::WriteText(folder_.path() / "shooter.json", kShooter);
    BaseCore::testing::WriteText(folder_.path() / "tracer.json", kTracer);
    // Only their names matter here: nothing is mixed.
    std::filesystem::create_directories(folder_.path() / "audio");
    for (const char* clip : {"pistol_bang", "pistol_reload", "click"})
      BaseCore::testing::WriteText(folder_.path() / "audio" / (std::string(clip) + ".wav"), "");
    // The store lives on the heap behind a unique_ptr in stores_, so this reference stays valid
    // when a later test adds another store and the vector grows. It also lives as long as the
    // fixture, which the stored template address below relies on.
    engine::AssetStore& store =
        *stores_.emplace_back(std::make_unique<engine::AssetStore>(folder_.path()));
    settings_.Game.prefabBullet = &Template(store, "tracer.json");
    BaseCore::App::Init(nullptr, nullptr, nullptr, {}, &settings_, &playerState_, nullptr, nullptr);
    engine::GameObject& shooter = app_.scene().Instantiate(Template(store, "shooter.json"));
    shooting_ = shooter.transform().Find("Hands")->gameObject().GetComponent<ShootingController>();
    aim_ = shooter.transform().Find("Mark")->gameObject().GetComponent<Aim>();
    level_ = &app_.scene().CreateObject("Level").AddComponent<Level>();
    BaseCore::Controllers::Level = level_;
    game_->State = BaseCore::StateScreen::GamePlay;
    StandAiming();

    // The baseline keeps the arithmetic simple. Damage 1 makes the hit points lost equal the
    // number of damage calls, and zero spread sends the shots along one line. A shot blocks the
    // next for 0.3 s and a reload takes 1 s, so tests wait 0.4 s between shots and 1.1 s or more
    // for a reload.
    weapon_.amountShots = 5;
    weapon_.amountBuckshot = 1;
    weapon_.damage = 1.0f;
    weapon_.radiusRange = 0.0f;
    weapon_.radiusRangeBig = 0.0f;
    weapon_.maxDistance = 100.0f;
    weapon_.timeBetweenShots = 0.3f;
    weapon_.timeReload = 1.0f;
    UseWeapon(WeaponType::Pistol);
    // Subscribed after the weapon is set up, so the records start empty for the test body.
    Events::AmountBulletsHasChanged.Subscribe(this, [this](int value, int maxValue) {
      ammo_.push_back({value, maxValue});
    });
    Events::PlayerShot.Subscribe(this, [this] { ++shots_; });
    Events::PlayerReload.Subscribe(this, [this] { ++reloads_; });
    Events::FirstShot.Subscribe(this, [this] { ++firstShots_; });
    Events::PlayerBeganAim.Subscribe(this, [this] { ++aims_; });
    app_.RunFrame();
  }

  // Restores the state in which shooting is allowed. Tests that ban shooting or change the
  // player's state call it to get back.
  void StandAiming() {
    player_->SwitchState(StatePlayerType::Aiming);
    player_->IsBanShooting = false;
    player_->IsBlockRotations = false;
  }

  // The weapon type is set before the settings are applied. Applying them fills the magazine to
  // amountShots without reporting ammunition. The controller goes on reading weapon_ itself, so a
  // later change of damage works without this call, while a new amountShots needs it to reach the
  // magazine.
  void UseWeapon(WeaponType type) {
    playerState_.currentWeaponType = type;
    shooting_->ApplyShootingSettings(weapon_);
  }

  // Lifting the finger is the trigger: the shot leaves on the release, not on the press. A release
  // without a press before it fires as well, so many tests call this alone.
  void Release() { Events::UpTouchPanel(glm::vec2(270, 480)); }
  void Press() { Events::DownTouchPanel(glm::vec2(270, 480)); }

  // A zombie of plenty of hit points standing on the shot line.
  Zombie::Enemy& Target(float distance = 10.0f) {
    return CreateZombie(R"("_hp": 1000, "Ragdoll": {"path": ""})", distance, kBodyOnTheShotLine,
                        R"({"type": "RagdollController", "fields": {"_owner": {"path": ""},
                            "limbs": [{"path": "Ragdoll/Hips"}, {"path": "Ragdoll/LeftLeg"}]}})");
  }

  // Counts the tracers in the air. Spent ones leave the scene after about three seconds, so a test
  // that fires repeatedly must wait that long before it counts afresh.
  int Tracers() {
    int count = 0;
    for (engine::Transform* root : app_.scene().roots())
      if (root->gameObject().GetComponent<Weapon::Bullet>()) ++count;
    return count;
  }

  ShootingController* shooting_ = nullptr;
  Aim* aim_ = nullptr;
  Level* level_ = nullptr;
  Weapon::ShootingSettings weapon_;
  // Pairs of cartridges left and magazine size, in the order reported; {1, 2} is one cartridge
  // left of two.
  std::vector<std::pair<int, int>> ammo_;
  int shots_ = 0, reloads_ = 0, firstShots_ = 0, aims_ = 0;
};

// How many damage calls one trigger release deals, and how many cartridges it takes.
TEST_F(ShootingControllerTest, EachWeaponDealsItsDamageCallsPerRelease) {
  // The assault rifle row reads: three bullets of two calls each lose 6 hit points, leaving 994,
  // and three cartridges leave 2 of 5. PlayerShot still counts the whole burst as one shot.
  struct Case {
    WeaponType type;
    int buckshot;
    int damageCalls;
    int cartridges;
  };
  const Case cases[] = {
      {WeaponType::Shotgun, 6, 6, 1},       // every pellet lands on the zombie
      {WeaponType::Shotgun, 0, 0, 1},       // a cartridge without pellets still counts
      {WeaponType::Pistol, 3, 3, 1},        // one bullet, three damage calls
      {WeaponType::Pistol, 0, 0, 1},        // none
      {WeaponType::AssaultRifle, 2, 6, 3},  // a burst of three bullets of two calls each
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 100 + c.buckshot);
    Zombie::Enemy& zombie = Target(10.0f + zombies_);
    weapon_.amountBuckshot = c.buckshot;
    UseWeapon(c.type);
    const int shotsBefore = shots_;
    Release();
    // Half a second leaves room for the whole burst before the hit points and cartridges are read.
    app_.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(zombie.Hp(), 1000.0f - c.damageCalls);
    EXPECT_EQ(shooting_->CountShots(), weapon_.amountShots - c.cartridges);
    EXPECT_EQ(shots_, shotsBefore + 1);
    // Takes the zombie off the shot line, so it cannot stop the rays meant for the next one. The
    // second that follows outlasts the cool-down.
    zombie.gameObject().SetActive(false);
    app_.RunSeconds(1.0);
  }
}

TEST_F(ShootingControllerTest, ARayThroughTheCameraDamagesTheLimbItMeetsAndLeavesATracer) {
  Zombie::Enemy& zombie = Target();
  // Set without UseWeapon: the controller reads the fixture's settings at the moment of the shot,
  // so 1000 - 7 leaves 993.
  weapon_.damage = 7.0f;
  Release();
  // No frame has run since the release, so both the damage and the tracer must come about within
  // the event call itself.
  EXPECT_FLOAT_EQ(zombie.Hp(), 993.0f);
  EXPECT_EQ(Tracers(), 1);
  // The tracer flies from the muzzle towards the point hit, and is gone after three seconds.
  Weapon::Bullet* tracer = nullptr;
  for (engine::Transform* root : app_.scene().roots())
    if (auto* bullet = root->gameObject().GetComponent<Weapon::Bullet>()) tracer = bullet;
  ASSERT_NE(tracer, nullptr);
  // Vector() is the way from the muzzle to the hit point. The near side of the hips is at 10 - 0.3
  // = 9.7 m and the muzzle at 0.5 m, which gives 9.2 m.
  EXPECT_NEAR(tracer->Vector().z, 10.0f - 0.3f - 0.5f, 0.05f);
  app_.RunSeconds(3.1);
  EXPECT_EQ(Tracers(), 0);
}

// With nothing on the shot line the tracer's end is maxDistance along the ray, here 100 m from
// where the ray starts. Less the muzzle's 0.5 m, that makes 99.8 m.
TEST_F(ShootingControllerTest, AMissStillFliesATracerToTheEndOfTheRange) {
  Release();
  ASSERT_EQ(Tracers(), 1);
  for (engine::Transform* root : app_.scene().roots()) {
    if (auto* bullet = root->gameObject().GetComponent<Weapon::Bullet>()) {
      // The ray starts at the camera's near plane, 0.3 m ahead of it.
      EXPECT_NEAR(bullet->Vector().z, 0.3f + 100.0f - 0.5f, 0.01f);
    }
  }
}

TEST_F(ShootingControllerTest, TracersLeaveFromTheMuzzlePointOfTheWeaponModel) {
  // The hands hold the weapon low on the right of the camera (1.5 m up): the model's muzzle,
  // not the authored point, starts the tracer, so the streak leaves the barrel of the flash.
  engine::GameObject& model = app_.scene().CreateObject("Model");
  model.transform().SetPosition({0.3f, 1.3f, 0.6f});
  auto& flash = model.AddComponent<engine::ParticleSystem>();
  // The third argument is the point tracers start from. The end of the shot stays on the camera's
  // line, so the offset is 0 - 0.3 across, 1.5 - 1.3 = 0.2 up and 100.3 - 0.6 = 99.7 ahead.
  shooting_->Initiation(&flash, nullptr, &model.transform());
  Release();
  ASSERT_EQ(Tracers(), 1);
  for (engine::Transform* root : app_.scene().roots()) {
    if (auto* bullet = root->gameObject().GetComponent<Weapon::Bullet>()) {
      EXPECT_NEAR(bullet->Vector().x, -0.3f, 0.01f);
      EXPECT_NEAR(bullet->Vector().y, 0.2f, 0.01f);
      EXPECT_NEAR(bullet->Vector().z, 0.3f + 100.0f - 0.6f, 0.01f);
    }
  }
}

// Each case brings the controller into a state that refuses a shot, then releases once more. The
// release must cost no cartridge and send no PlayerShot, yet must leave no aim behind.
TEST_F(ShootingControllerTest, ReleasesThatMustNotFireStillEndTheAim) {
  struct Case {
    const char* why;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"cooling down", [this] { Release(); }},
      {"empty",
       [this] {
         weapon_.amountShots = 0;
         UseWeapon(WeaponType::Pistol);
       }},
      {"reloading",
       [this] {
         // One cartridge has to be spent first, since a forced reload does nothing to a full
         // magazine.
         Release();
         shooting_->ForcedReload();
       }},
      // The only case in which the aim can start: the player's own ban is not an aim gate.
      {"player may not shoot",
       [this] {
         player_->IsBanShooting = true;
         Press();
         ASSERT_TRUE(shooting_->IsBeganAim());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Undoes the previous case: a full magazine, a player who may shoot, and two seconds, which
    // outlast both the 0.3 s cool-down and the 1 s reload.
    weapon_.amountShots = 5;
    UseWeapon(WeaponType::Pistol);
    StandAiming();
    app_.RunSeconds(2.0);
    c.arrange();
    // Read after arrange(), because two of the cases fire a shot of their own while setting up.
    const int shotsBefore = shots_, countBefore = shooting_->CountShots();
    Release();
    EXPECT_EQ(shots_, shotsBefore);
    EXPECT_EQ(shooting_->CountShots(), countBefore);
    EXPECT_FALSE(shooting_->IsBeganAim());
    app_.RunSeconds(2.0);
  }
}

TEST_F(ShootingControllerTest, TheAimStartsOnlyWhenAShotCouldFollow) {
  Press();
  EXPECT_TRUE(shooting_->IsBeganAim());
  EXPECT_TRUE(aim_->IsActive());
  EXPECT_EQ(aims_, 1);
  // A second touch or a drag does not start it again.
  Press();
  Events::DragTouchPanel(BaseCore::PointerData{});
  EXPECT_EQ(aims_, 1);
  Release();
  EXPECT_FALSE(shooting_->IsBeganAim());
  // During the cool-down a touch starts nothing; a drag after it ends does, unless the mark
  // is still up.
  Press();
  EXPECT_FALSE(shooting_->IsBeganAim());
  // Past the 0.3 s cool-down, so the mark is now the only thing holding the aim back: the release
  // ended the aim state but left the mark showing. Once it is hidden, the same drag starts the
  // aim.
  app_.RunSeconds(0.4);
  Events::DragTouchPanel(BaseCore::PointerData{});
  EXPECT_FALSE(shooting_->IsBeganAim());
  aim_->Hide();
  Events::DragTouchPanel(BaseCore::PointerData{});
  EXPECT_TRUE(shooting_->IsBeganAim());

  // A dead player keeps the aim state through a release.
  player_->SwitchState(StatePlayerType::Dead);
  const int shotsBefore = shots_;
  Release();
  EXPECT_TRUE(shooting_->IsBeganAim());
  EXPECT_EQ(shots_, shotsBefore);
}

// Takes away one condition at a time: the level type, the game state, the level itself, then the
// player's state. Each is put back before the next is tested, so a refusal can be traced to one
// cause.
TEST_F(ShootingControllerTest, ShootingWorksOnlyInShootingLevelsDuringPlay) {
  level_->GameType = BaseCore::GameType::MeleeCombat;
  Press();
  Release();
  EXPECT_EQ(shots_, 0);
  EXPECT_FALSE(shooting_->IsBeganAim());

  level_->GameType = BaseCore::GameType::Shooting;
  game_->State = BaseCore::StateScreen::Garage;
  Press();
  Release();
  EXPECT_EQ(shots_, 0);

  // With no level set, a release must be ignored rather than look into a missing object.
  BaseCore::Controllers::Level = nullptr;
  game_->State = BaseCore::StateScreen::GamePlay;
  Release();
  EXPECT_EQ(shots_, 0);

  BaseCore::Controllers::Level = level_;
  // Walking between checkpoints the player may not shoot.
  player_->SwitchState(StatePlayerType::Walk);
  Press();
  EXPECT_FALSE(shooting_->IsBeganAim());
  Release();
  EXPECT_EQ(shots_, 0);

  // With all conditions met the same press and release do fire, which shows that the refusals
  // above came from the conditions.
  StandAiming();
  Press();
  Release();
  EXPECT_EQ(shots_, 1);
}

// Follows a magazine of two from the first shot to the end of the reload. The reports run {1, 2},
// {0, 2} and finally {2, 2}.
TEST_F(ShootingControllerTest, AnEmptyMagazineReloadsByItselfAndReportsTheAmmunition) {
  weapon_.amountShots = 2;
  UseWeapon(WeaponType::Pistol);
  Press();
  Release();
  app_.RunSeconds(0.4);
  Press();
  Release();
  EXPECT_EQ(ammo_, (std::vector<std::pair<int, int>>{{1, 2}, {0, 2}}));
  // The reload starts in the frame after the last cartridge, not in the release itself. While it
  // runs the mark is hidden and NeedReload() is false, so it is not asked for twice.
  app_.RunFrame();
  EXPECT_TRUE(shooting_->IsReload());
  EXPECT_FALSE(aim_->IsActive());
  EXPECT_EQ(reloads_, 1);
  EXPECT_FALSE(shooting_->NeedReload());
  // After 0.8 s of the 1 s the reload must still be running; another 0.3 s takes it to 1.1 s and
  // past the end.
  app_.RunSeconds(0.8);
  EXPECT_TRUE(shooting_->IsReload());
  app_.RunSeconds(0.3);
  EXPECT_FALSE(shooting_->IsReload());
  EXPECT_EQ(shooting_->CountShots(), 2);
  EXPECT_EQ(ammo_.back(), std::make_pair(2, 2));
  // Still aiming: the mark comes back.
  EXPECT_TRUE(aim_->IsActive());
}

// The first burst takes 3 of 4 cartridges. The second starts with one left and is not cut short,
// so the reported count runs 0, -1, -2. The reload sets the magazine back to 4 instead of adding
// to the negative count.
TEST_F(ShootingControllerTest, ABurstWithOneCartridgeLeftStillFiresThreeShots) {
  weapon_.amountShots = 4;
  UseWeapon(WeaponType::AssaultRifle);
  Release();
  app_.RunSeconds(1.0);
  ammo_.clear();
  ASSERT_EQ(shooting_->CountShots(), 1);
  Release();
  app_.RunSeconds(0.5);
  EXPECT_EQ(ammo_, (std::vector<std::pair<int, int>>{{0, 4}, {-1, 4}, {-2, 4}}));
  EXPECT_EQ(reloads_, 1);
  app_.RunSeconds(1.0);
  EXPECT_EQ(ammo_.back(), std::make_pair(4, 4));
  EXPECT_EQ(shooting_->CountShots(), 4);
}

// Tells the two ways to refill apart. ResetReload fills the magazine at once and reports it, with
// no reload running; ForcedReload starts the timed reload, and the count stays at 4 until that
// ends. A running reload blocks both.
TEST_F(ShootingControllerTest, ResetAndForcedReloadOnlyTouchAPartlyUsedMagazine) {
  // Full: neither does anything.
  shooting_->ResetReload();
  shooting_->ForcedReload();
  EXPECT_TRUE(ammo_.empty());
  EXPECT_EQ(reloads_, 0);

  Release();
  app_.RunSeconds(0.4);
  ammo_.clear();
  shooting_->ResetReload();
  EXPECT_EQ(ammo_, (std::vector<std::pair<int, int>>{{5, 5}}));
  EXPECT_FALSE(shooting_->IsReload());

  Release();
  shooting_->ForcedReload();
  EXPECT_TRUE(shooting_->IsReload());
  EXPECT_EQ(reloads_, 1);
  // A second request while it runs changes nothing.
  shooting_->ForcedReload();
  shooting_->ResetReload();
  EXPECT_EQ(reloads_, 1);
  EXPECT_EQ(shooting_->CountShots(), 4);
  app_.RunSeconds(1.1);
  EXPECT_EQ(shooting_->CountShots(), 5);
}

TEST_F(ShootingControllerTest, OnlyTheFirstShotAfterACheckpointIsAFirstShot) {
  Release();
  app_.RunSeconds(0.4);
  Release();
  EXPECT_EQ(firstShots_, 1);
  // The flag is true once the first shot has been made. It keeps later shots from sending
  // FirstShot until ResetFirstShot clears it.
  EXPECT_TRUE(shooting_->IsFirstShot());
  shooting_->ResetFirstShot();
  app_.RunSeconds(0.4);
  Release();
  EXPECT_EQ(firstShots_, 2);
}

TEST_F(ShootingControllerTest, InitiationTakesTheWeaponModelsFlashAndSoundAndArmsTheWeapon) {
  engine::GameObject& model = app_.scene().CreateObject("Model");
  auto& flash = model.AddComponent<engine::ParticleSystem>();
  auto& sound = model.AddComponent<engine::AudioSource>();
  // A clip other than the controller's own pistol_bang, so the play history shows which of the two
  // was used.
  sound.SetClip("pistol_shot");
  playerState_.currentWeaponType = WeaponType::Pistol;
  ammo_.clear();
  shooting_->Initiation(&flash, &sound);
  // Without weapon presets in the player state the current settings stay.
  EXPECT_EQ(ammo_, (std::vector<std::pair<int, int>>{{5, 5}}));
  Release();
  EXPECT_TRUE(flash.isPlaying());
  ASSERT_EQ(sound.playCount(), 1);
  EXPECT_EQ(sound.playHistory().back().clip, "pistol_shot");
  // Each shot drifts the pitch by up to a tenth of the current one.
  const float firstPitch = sound.pitch();
  EXPECT_NEAR(firstPitch, 1.0f, 0.1f);
  app_.RunSeconds(0.4);
  Release();
  // The drift builds on the last pitch, so the second shot is compared with the first and not with
  // 1: two rises of a tenth give 1.1 * 1.1 = 1.21.
  EXPECT_NEAR(sound.pitch() / firstPitch, 1.0f, 0.1f);
}

// Shots sound from the muzzle's source, reloads and the empty click from the hands' source, so the
// two are checked apart.
TEST_F(ShootingControllerTest, ShotsReloadsAndAnEmptyTriggerAreHeardWhenSoundsAreOn) {
  auto& hands = *shooting_->gameObject().GetComponent<engine::AudioSource>();
  auto& muzzle = *shooting_->transform()
                      .parent()
                      ->Find("Camera/Muzzle")
                      ->gameObject()
                      .GetComponent<engine::AudioSource>();
  weapon_.amountShots = 1;
  UseWeapon(WeaponType::Pistol);
  Release();
  ASSERT_EQ(muzzle.playCount(), 1);
  EXPECT_EQ(muzzle.playHistory().back().clip, "pistol_bang");
  app_.RunFrame();
  ASSERT_TRUE(shooting_->IsReload());
  // The cool-down is over but the 1 s reload is not, so this release finds the magazine empty and
  // clicks.
  app_.RunSeconds(0.4);
  Release();
  std::vector<std::string> heard;
  for (const engine::AudioPlay& play : hands.playHistory())
    heard.push_back(play.clip);
  EXPECT_EQ(heard, (std::vector<std::string>{"pistol_reload", "click"}));

  // Repeats the shot, the reload and the empty trigger with sounds off; the play counts must stay
  // as they were.
  settings_.System.IsSounds = false;
  app_.RunSeconds(1.0);
  Release();
  app_.RunFrame();
  Release();
  EXPECT_EQ(muzzle.playCount(), 1);
  EXPECT_EQ(hands.playCount(), 2);
  // Shows that the silent shot was really fired: the reload had filled the magazine to 1, and the
  // release took it to 0.
  EXPECT_EQ(shooting_->CountShots(), 0);
}

TEST_F(ShootingControllerTest, AModelWithoutFlashOrSoundKeepsTheMuzzlesOwn) {
  engine::Transform& muzzle = *shooting_->transform().parent()->Find("Camera/Muzzle");
  auto& flash = *muzzle.gameObject().GetComponent<engine::ParticleSystem>();
  auto& sound = *muzzle.gameObject().GetComponent<engine::AudioSource>();
  // Null for flash and sound is a valid call and leaves the authored effects of the muzzle in use.
  shooting_->Initiation(nullptr, nullptr);
  Release();
  EXPECT_TRUE(flash.isPlaying());
  ASSERT_EQ(sound.playCount(), 1);
  EXPECT_EQ(sound.playHistory().back().clip, "pistol_bang");
}

// The event fills the magazine to the new size without an ammunition report. The controller keeps
// hold of the sender's settings object, so the damage changed after the event is seen through
// Settings() too.
TEST_F(ShootingControllerTest, SettingsChangesReachTheControllerAtOnce) {
  Weapon::ShootingSettings other = weapon_;
  other.amountShots = 9;
  Events::ChangedShootingSettings(other);
  EXPECT_EQ(shooting_->CountShots(), 9);
  other.damage = 50.0f;
  EXPECT_FLOAT_EQ(shooting_->Settings()->damage, 50.0f);
  EXPECT_TRUE(ammo_.empty());
}

TEST_F(ShootingControllerTest, ShotgunSplitsMoreThanEightPelletsOverTheWideCircle) {
  // The narrow circle hits the zombie's hips; the wide one throws its pellets far off it.
  weapon_.radiusRange = 0.0f;
  weapon_.radiusRangeBig = 2000.0f;
  struct Case {
    // Up to eight pellets all go to the narrow circle. Above that five stay narrow and the rest go
    // wide: 9 splits into 5 and 4, 11 into 5 and 6.
    int pellets;
    int narrow;
  };
  for (const Case c : {Case{8, 8}, Case{9, 5}, Case{11, 5}, Case{10, 5}}) {
    SCOPED_TRACE(c.pellets);
    Zombie::Enemy& zombie = Target(10.0f + zombies_);
    weapon_.amountBuckshot = c.pellets;
    UseWeapon(WeaponType::Shotgun);
    Release();
    EXPECT_EQ(Tracers(), c.pellets);
    // Pellets of the wide circle may land on the zombie too, but only by chance over 2000 px.
    EXPECT_GE(1000.0f - zombie.Hp(), static_cast<float>(c.narrow));
    EXPECT_LE(1000.0f - zombie.Hp(), static_cast<float>(c.narrow) + 1.0f);
    zombie.gameObject().SetActive(false);
    // Longer than a tracer's three seconds, so the next case counts only its own.
    app_.RunSeconds(3.5);
  }
}

// A phone's browser draws two pixels per CSS pixel: the spread covers as much of the view.
TEST_F(ShootingControllerTest, TheSpreadIsAuthoredInLogicalPixels) {
  app_.scene().GetSystem<engine::Screen>().SetPixelsPerPoint(2.0f);
  weapon_.radiusRange = 40.0f;
  weapon_.amountBuckshot = 8;
  UseWeapon(WeaponType::Shotgun);
  Release();
  const engine::Camera& camera = *app_.scene().FindObjectOfType<engine::Camera>();
  const auto& screen = app_.scene().GetSystem<engine::Screen>();
  const glm::vec2 centre(screen.width() / 2.0f, screen.height() / 2.0f);
  float widest = 0.0f;
  for (engine::Transform* root : app_.scene().roots()) {
    if (auto* bullet = root->gameObject().GetComponent<Weapon::Bullet>()) {
      // No frame has run since the shot, so each tracer is still at its start, and start plus
      // Vector() is the point it was aimed at. Projected back to the screen, that gives the
      // pellet's distance from the centre in pixels.
      const glm::vec3 target = camera.WorldToScreenPoint(root->position() + bullet->Vector());
      widest = std::max(widest, glm::distance(glm::vec2(target), centre));
    }
  }
  // The radius of 40 logical pixels becomes 80 real ones at two per point, with half a pixel for
  // rounding. A widest pellet beyond 40 shows that the scaling took place.
  EXPECT_LE(widest, 80.0f + 0.5f);
  EXPECT_GT(widest, 40.0f);
}

// A prop that counts what reaches it.
class RecordingProp : public ObjectGettingDamage {
  // The controller does not know this class and can reach it only as an ObjectGettingDamage, so
  // that base is registered with the type.
  ENGINE_TYPE(RecordingProp) { type.Base<ObjectGettingDamage>(); }

 public:
  void TakeDamage(float damage, glm::vec3 direction) override {
    damages.push_back(damage);
    directions.push_back(direction);
  }
  std::vector<float> damages;
  std::vector<glm::vec3> directions;
};

// What a hit leaves depends on the target: a prop takes damage and raises dust without a decal, a
// wall gives sparks and a decal, a floor a decal alone.
TEST_F(ShootingControllerTest, PropsWallsAndFloorsGetDamageEffectsAndDecals) {
  struct Case {
    const char* layer;
    bool prop;
    const char* effect;  // the effect template's name, or "" for none
    bool decal;
  };
  const Case cases[] = {
      {"Default", true, "Dust", false},
      {"Wall", false, "Sparks", true},
      {"Floor", false, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    engine::GameObject& target = app_.scene().CreateObject("Target");
    target.SetLayer(engine::Layers::NameToLayer(c.layer));
    target.transform().SetPosition(glm::vec3(0, 1.5f, 6));
    target.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    RecordingProp* prop = c.prop ? &target.AddComponent<RecordingProp>() : nullptr;
    app_.RunFrame();
    Release();
    app_.RunFrame();
    app_.RunFrame();
    if (prop) {
      EXPECT_EQ(prop->damages, std::vector<float>{1.0f});
      EXPECT_NEAR(prop->directions[0].z, 1.0f, 0.05f);
    }
    // Leaves out the tracers, the player and the shooter, so the clones that remain among the
    // roots are hit effects. Decals do not show up here because they hang under the target.
    std::vector<std::string> spawned;
    for (engine::Transform* root : app_.scene().roots())
      if (root->gameObject().name().find("(Clone)") != std::string::npos &&
          !root->gameObject().GetComponent<Weapon::Bullet>() &&
          !root->gameObject().GetComponent<Player>() &&
          root->gameObject().name() != "Shooter(Clone)")
        spawned.push_back(root->gameObject().name());
    EXPECT_EQ(spawned, std::string(c.effect).empty()
                           ? std::vector<std::string>{}
                           : std::vector<std::string>{std::string(c.effect) + "(Clone)"});
    // The decal sits on the hit surface, lifted off it, and moves with the object it marks.
    engine::Transform* decal = nullptr;
    for (engine::Transform* child : target.transform().children())
      decal = child;
    if (c.decal) {
      ASSERT_NE(decal, nullptr);
      // The ball of 0.5 m at 6 m has its near side at 5.5 m; the decal sits 1 cm in front of it
      // and looks along the shot, into the surface.
      EXPECT_NEAR(decal->position().z, 5.5f - 0.01f, 0.01f);
      EXPECT_NEAR(glm::length(decal->forward() - glm::vec3(0, 0, 1)), 0.0f, 0.01f);
    } else {
      EXPECT_EQ(decal, nullptr);
    }
    // The decal goes with its parent, and the line is free for the next target. The wait also lets
    // the effect and tracer expire, since the next case expects no clones but its own.
    app_.scene().Destroy(target);
    app_.RunSeconds(3.5);
  }
}

TEST_F(ShootingControllerTest, PelletsOnOneZombieShowOneBloodBurstPerBatch) {
  Target();
  weapon_.amountBuckshot = 4;
  UseWeapon(WeaponType::Shotgun);
  Release();
  app_.RunFrame();
  app_.RunFrame();
  // Four pellets hit the same zombie, but the blood template may be cloned only once.
  int bursts = 0;
  for (engine::Transform* root : app_.scene().roots())
    if (root->gameObject().name() == "Blood(Clone)") ++bursts;
  EXPECT_EQ(bursts, 1);
}

// The decals fill three slots in turn, so five clicks go to slots 0, 1, 2, 0, 1. The next slot is
// then 5 % 3 = 2, which holds the oldest decal left.
TEST_F(ShootingControllerTest, FireSystemKeepsTheNewestDecalsInItsRing) {
  BaseCore::testing::WriteText(folder_.path() / "bench.json", R"({"template": {
    "name": "Bench", "children": [
      {"name": "Eye", "tag": "MainCamera", "position": [0, 1.5, 0], "components": [{"type": "Camera"}]},
      {"name": "Wall", "layer": "Wall", "position": [0, 1.5, 4], "components": [
        {"type": "BoxCollider", "fields": {"size": [20, 20, 0.2]}}]},
      {"name": "Templates", "active": false, "children": [{"name": "Hole"}]},
      {"name": "Clicks", "components": [{"type": "FireSystem", "fields": {
        "maxProjectors": 3, "projectorWall": {"path": "Templates/Hole"}}}]}
    ]}})");
  engine::AssetStore& store =
      *stores_.emplace_back(std::make_unique<engine::AssetStore>(folder_.path()));
  engine::GameObject& bench = app_.scene().Instantiate(Template(store, "bench.json"));
  app_.RunFrame();
  auto& input = app_.scene().GetSystem<engine::Input>();
  auto* fire = bench.transform().Find("Clicks")->gameObject().GetComponent<Weapon::FireSystem>();
  engine::Transform& wall = *bench.transform().Find("Wall");
  std::vector<engine::GameObject*> placed;
  for (int click = 0; click < 5; ++click) {
    const glm::vec2 point(200.0f + 30.0f * click, 480.0f);
    // The button is down for one frame and up for the next, so every pass counts as a new press.
    input.FeedMouseButton(true, point);
    app_.RunFrame();
    input.FeedMouseButton(false, point);
    app_.RunFrame();
    // Noted right after the click, while the slot still holds this decal. The first two entries
    // are replaced later, so only entries 2 to 4 are compared below.
    placed.push_back(fire->projectorsArray[static_cast<size_t>((click) % 3)].Get());
  }
  app_.RunFrame();
  // Five clicks into three slots: the first two were replaced, the rest hang on the wall,
  // lifted off it towards the camera and turned to face it.
  EXPECT_EQ(fire->tmpCount, 2);
  EXPECT_EQ(wall.children().size(), 3u);
  for (engine::Transform* decal : wall.children()) {
    // The wall is 0.2 m thick around z = 4, so its near face is at 3.9 m and a decal lifted by
    // 0.25 m hangs at 3.65 m.
    EXPECT_NEAR(decal->position().z, 3.9f - 0.25f, 0.01f);
    EXPECT_NEAR(glm::dot(decal->forward(), glm::vec3(0, 0, 1)), 1.0f, 0.01f);
  }
  EXPECT_EQ(fire->projectorsArray[0].Get(), placed[3]);
  EXPECT_EQ(fire->projectorsArray[1].Get(), placed[4]);
  EXPECT_EQ(fire->projectorsArray[2].Get(), placed[2]);
  // One more press replaces the oldest; holding the button down places nothing more.
  input.FeedMouseButton(true, glm::vec2(270, 480));
  app_.RunSeconds(0.2);
  // The sixth decal went into slot 2 and the index wrapped to 0. Had the held button placed more,
  // it would have moved on.
  EXPECT_EQ(fire->tmpCount, 0);
  EXPECT_EQ(wall.children().size(), 3u);
}

// Three projectors look at one wall and differ in distance and authored depth. The fitted range is
// the distance to the surface plus and minus 0.05 m, and it applies only when the surface lies
// within the authored reach.
TEST_F(ShootingControllerTest, ABulletProjectorFitsItsDepthToTheSurfaceItFaces) {
  BaseCore::testing::WriteText(folder_.path() / "projectors.json", R"({"template": {
    "name": "Projectors", "children": [
      {"name": "Wall", "layer": "Wall", "position": [0, 0, 2], "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 4, 0.2]}}]},
      {"name": "Facing", "components": [
        {"type": "DecalProjector", "fields": {"nearClipPlane": 0.5, "farClipPlane": 3}},
        {"type": "BulletProjector", "fields": {"_projector": {"path": "Facing"}}}]},
      {"name": "TooShort", "components": [
        {"type": "DecalProjector", "fields": {"nearClipPlane": 0.1, "farClipPlane": 1}},
        {"type": "BulletProjector", "fields": {"_projector": {"path": "TooShort"}}}]},
      {"name": "Close", "position": [0, 0, 1.88], "components": [
        {"type": "DecalProjector", "fields": {"nearClipPlane": 0, "farClipPlane": 1}},
        {"type": "BulletProjector", "fields": {"_projector": {"path": "Close"}}}]}
    ]}})");
  engine::AssetStore& store =
      *stores_.emplace_back(std::make_unique<engine::AssetStore>(folder_.path()));
  engine::GameObject& root = app_.scene().Instantiate(Template(store, "projectors.json"));
  app_.RunFrame();
  auto projector = [&](const char* name) {
    return root.transform().Find(name)->gameObject().GetComponent<engine::DecalProjector>();
  };
  // The wall's face is 1.9 m ahead: the box shrinks to 5 cm either side of it.
  EXPECT_NEAR(projector("Facing")->nearClipPlane(), 1.85f, 1e-3f);
  EXPECT_NEAR(projector("Facing")->farClipPlane(), 1.95f, 1e-3f);
  // Out of reach: left as authored.
  EXPECT_FLOAT_EQ(projector("TooShort")->nearClipPlane(), 0.1f);
  EXPECT_FLOAT_EQ(projector("TooShort")->farClipPlane(), 1.0f);
  // Nearer than the tolerance: the near plane stops at the projector.
  EXPECT_FLOAT_EQ(projector("Close")->nearClipPlane(), 0.0f);
  // The projector is 1.9 - 1.88 = 0.02 m from the face, so the far plane lies at 0.02 + 0.05 =
  // 0.07 m, while the near plane would come to -0.03 m and is held at 0.
  EXPECT_NEAR(projector("Close")->farClipPlane(), 0.07f, 1e-3f);
}

}  // namespace
}  // namespace Game
