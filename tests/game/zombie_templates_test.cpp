// The authored zombie kinds in assets/enemies/, built on the humanoid rig.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Controllers.h"
#include "core/Events.h"
#include "core/Resources.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/weapon/WeaponPresets.h"
#include "game/zombie/AccessoriesController.h"
#include "game/zombie/AccessoryEnemy.h"
#include "game/zombie/EmotionController.h"
#include "game/zombie/EnemiesSkinsData.h"
#include "game/zombie/EnemyPart.h"
#include "game/zombie/Gut.h"
#include "game/zombie/RagdollController.h"
#include "tests/game/enemy_test_support.h"

namespace Game {
namespace {

using Zombie::AccessoryEnemy;
using Zombie::Enemy;
using Zombie::Limb;
using Zombie::StateEnemyType;

// Builds the authored zombies from their files and plays them against a player, checking limbs,
// parts, looks, accessories, damage, death and clean-up. Spawn instantiates a kind and runs one
// frame, ActivateBehavior sets it on the player, and hits then go in through a limb's TakeDamage
// or the Shoot helper. Tests that depend on settings or skins call UseAuthoredLooks before they
// spawn anything, since it fills application-wide state that the zombies are built from. Tests
// that spawn many zombies on one spot destroy each and run a frame before the next.
class ZombieTemplatesTest : public testing::ZombieSceneTest {
 protected:
  // The position is set before the first frame runs, so the zombie's start-up happens where the
  // test wants it. With no Enemy there is nothing to return a reference to, hence the abort after
  // the failure is recorded.
  Enemy& Spawn(const std::string& file, glm::vec3 position) {
    engine::GameObject& copy = app_.scene().Instantiate(Template(assets_, "enemies/" + file));
    copy.transform().SetPosition(position);
    app_.RunFrame();
    Enemy* zombie = copy.GetComponent<Enemy>();
    if (!zombie) {
      ADD_FAILURE() << file << " has no Enemy";
      std::abort();
    }
    return *zombie;
  }

  // The game's own settings and skin catalogue, as the start-up hands them out.
  void UseAuthoredLooks() {
    // Settings go in first through App::Init, then the skin catalogue through Controllers. Both
    // loads are checked, because value() is used right after.
    engine::Result<BaseCore::Settings*> settings =
        assets_.Load<BaseCore::Settings>("settings/settings.json");
    ASSERT_TRUE(settings.ok()) << settings.error();
    BaseCore::App::Init(nullptr, nullptr, nullptr, {}, settings.value(), &playerState_, nullptr,
                        nullptr);
    engine::Result<Zombie::EnemiesSkinsData*> skins =
        assets_.Load<Zombie::EnemiesSkinsData>("enemies/skins.json");
    ASSERT_TRUE(skins.ok()) << skins.error();
    BaseCore::Controllers::SkinEnemy = skins.value();
  }

  // The name must be that of a part directly under Root/Model/Body. Neither the lookup nor the
  // component is checked.
  static const engine::SkinnedMeshRenderer& PartRenderer(Enemy& zombie, const std::string& name) {
    return *zombie.transform()
                .Find("Root/Model/Body/" + name)
                ->gameObject()
                .GetComponent<engine::SkinnedMeshRenderer>();
  }

  // The controller's own Worn list keeps accessories that were knocked off, so they are filtered
  // out here. What remains is in the controller's order, which the package comparisons rely on.
  static std::vector<std::string> Worn(Enemy& zombie) {
    std::vector<std::string> worn;
    for (const auto& accessory : zombie.Accessories()->Worn())
      if (!accessory->IsKnockedOff()) worn.push_back(accessory->gameObject().name());
    return worn;
  }

  engine::AssetStore assets_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
};

TEST_F(ZombieTemplatesTest, EveryKindHasItsFifteenLimbsAndEveryPartAnOwner) {
  const std::vector<std::pair<std::string, BaseCore::BehaviorType>> kinds = {
      {"zombie_walker.json", BaseCore::BehaviorType::Walk},
      {"zombie_runner.json", BaseCore::BehaviorType::Run},
      {"zombie_melee.json", BaseCore::BehaviorType::Run},
      {"zombie_boss.json", BaseCore::BehaviorType::Walk},
      {"zombie_hanging.json", BaseCore::BehaviorType::Hanging},
      {"zombie_roof.json", BaseCore::BehaviorType::FallingFromRoofToWalk},
      {"zombie_roof_run.json", BaseCore::BehaviorType::FallingFromRoofToRun},
      {"zombie_shot_to_walk.json", BaseCore::BehaviorType::ShotToWalk},
      {"zombie_shot_to_run.json", BaseCore::BehaviorType::ShotToRun},
      {"zombie_hit_to_walk.json", BaseCore::BehaviorType::HitToWalk},
  };
  float x = 0.0f;
  for (const auto& [file, behavior] : kinds) {
    // x grows before it is used, so the kinds stand in a row at 3, 6, 9 and so on up to 30, apart
    // from one another.
    Enemy& zombie = Spawn(file, glm::vec3(x += 3.0f, 0.0f, 20.0f));
    EXPECT_EQ(zombie.Behavior(), behavior) << file;
    ASSERT_TRUE(zombie.Ragdoll) << file;
    EXPECT_EQ(zombie.Ragdoll->Limbs().size(), 15u) << file;
    for (const auto& limb : zombie.Ragdoll->Limbs()) {
      EXPECT_EQ(limb->Owner(), &zombie) << file;
      // A limb with no part to take damage could be hit without anything on it giving way.
      EXPECT_FALSE(limb->PartsTakingDamage().empty()) << file << " " << limb->gameObject().name();
    }
    EXPECT_EQ(zombie.Ragdoll->EnemyParts().size(), 43u) << file;
    for (const auto& part : zombie.Ragdoll->EnemyParts())
      EXPECT_NE(part->Owner(), nullptr) << file << " " << part->gameObject().name();
  }
  // The boss is told apart by size as well as behavior: its root is scaled above 1. It is spawned
  // at z = 30, clear of the row at z = 20.
  EXPECT_GT(Spawn("zombie_boss.json", glm::vec3(0.0f, 0.0f, 30.0f)).transform().localScale().x,
            1.0f);
}

TEST_F(ZombieTemplatesTest, AWalkerLeftAloneKillsThePlayerThroughItsAttackClip) {
  Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 2.5f));
  zombie.ActivateBehavior(*player_);
  // RunUntil stops as soon as the player is below 10 hit points, so the state checked next is the
  // one in which the hit landed. A walker that does not arrive and strike within 8 s fails here.
  ASSERT_TRUE(RunUntil([&] { return player_->Hp() < 10; }, 8.0f));
  EXPECT_EQ(zombie.State(), StateEnemyType::Attacking);
}

TEST_F(ZombieTemplatesTest, ARunnerComesTowardThePlayerOnTheGround) {
  engine::GameObject& ground = app_.scene().CreateObject("Ground");
  // The box is 1 high and centred half a unit down, which puts its top at y = 0, the height the
  // runner is expected to keep.
  ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(50.0f, 1.0f, 50.0f));
  Enemy& zombie = Spawn("zombie_runner.json", glm::vec3(0.0f, 0.0f, 10.0f));
  zombie.ActivateBehavior(*player_);
  app_.RunSeconds(3.0);
  const glm::vec3 at = zombie.Transform->position();
  // At 1.5 units a second the runner covers 4.5 in 3 s, so it should be near z = 5.5. The 0.3 of
  // slack leaves room for getting under way.
  EXPECT_NEAR(at.z, 10.0f - 3.0f * 1.5f, 0.3f);
  EXPECT_NEAR(at.y, 0.0f, 0.1f);
  EXPECT_EQ(zombie.State(), StateEnemyType::Moving);
}

TEST_F(ZombieTemplatesTest, ShotsThroughTheLimbsTearTheHeadOffAndKill) {
  Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 10.0f));
  zombie.ActivateBehavior(*player_);
  Limb* head = nullptr;
  for (const auto& limb : zombie.Ragdoll->Limbs())
    if (limb->Type == BaseCore::LimbType::Head) head = limb.Get();
  ASSERT_NE(head, nullptr);
  // Twelve hits are a ceiling that keeps the loop finite. It ends early once the zombie is dead,
  // and no part is named, so the limb settles what is damaged.
  for (int shot = 0; shot < 12 && zombie.IsAlive(); ++shot)
    head->TakeDamage(1.0f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, nullptr);
  EXPECT_FALSE(zombie.IsAlive());
  // Nothing is checked after this. The two seconds let the dead body play on, so a crash in what
  // follows a death still shows up here.
  app_.RunSeconds(2.0);
}

// Shooting a bone apart is a critical hit of its region; skin torn away is none.
TEST_F(ZombieTemplatesTest, ShootingABoneApartIsACriticalHitOfItsRegion) {
  // A null message stands for a part whose loss must not be announced, as in the last case.
  struct Case {
    BaseCore::LimbType limb;
    const char* part;
    const char* message;
  };
  const Case cases[] = {
      {BaseCore::LimbType::L_LowerArm, "LeftForeArm_Bone", "critical_hit_in_arm"},
      {BaseCore::LimbType::R_UpperLeg, "RightUpLeg_Bone", "critical_hit_in_leg"},
      {BaseCore::LimbType::Chest, "Ribs", "critical_hit_in_body"},
      {BaseCore::LimbType::Head, "Skull", "critical_hit_in_head"},
      {BaseCore::LimbType::L_LowerArm, "LeftForeArm_Skin", nullptr},
  };
  for (const Case& hit : cases) {
    SCOPED_TRACE(hit.part);
    // A new walker for each case, so that damage from the case before cannot tip the result.
    Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 10.0f));
    Limb* limb = nullptr;
    for (const auto& candidate : zombie.Ragdoll->Limbs())
      if (candidate->Type == hit.limb) limb = candidate.Get();
    ASSERT_NE(limb, nullptr);
    auto* part = zombie.transform()
                     .Find(std::string("Root/Model/Body/") + hit.part)
                     ->gameObject()
                     .GetComponent<Zombie::EnemyPart>();
    ASSERT_NE(part, nullptr);
    std::vector<std::string> heard;
    // The handler writes into the local list and is registered under this, so it has to be
    // unsubscribed before the list goes out of scope at the end of the case.
    BaseCore::Events::Achievement.Subscribe(
        this, [&](std::string_view message) { heard.emplace_back(message); });
    // Two light hits of 0.1 on the named part must be enough to destroy it, while the message may
    // be heard just once.
    for (int shot = 0; shot < 2; ++shot)
      limb->TakeDamage(0.1f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, part);
    BaseCore::Events::Achievement.Unsubscribe(this);
    EXPECT_FALSE(part->IsAlive());
    EXPECT_EQ(heard,
              hit.message ? std::vector<std::string>{hit.message} : std::vector<std::string>{});
    // The destroyed zombie goes at the end of a frame, so one is run before the next case uses the
    // same spot.
    app_.scene().Destroy(zombie.gameObject());
    app_.RunFrame();
  }
}

// Every weapon before its second upgrade: one shot at the body (all of a shotgun's pellets on
// the chest, or all on the hips) leaves a fresh walker alive, whichever parts the hits tear.
TEST_F(ZombieTemplatesTest, NoWeaponKillsAFreshWalkerWithOneBodyShotBeforeItsSecondUpgrade) {
  // Has to come before the first Spawn, so that the walkers are built with the game's own
  // settings.
  UseAuthoredLooks();
  for (const char* file :
       {"weapons/pistol.json", "weapons/assault_rifle.json", "weapons/shotgun.json"}) {
    engine::Result<Weapon::WeaponPresets*> loaded = assets_.Load<Weapon::WeaponPresets>(file);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const Weapon::WeaponPresets& weapon = *loaded.value();
    // Picks the damage entry out of the weapon's upgrade parameters. The iterator is dereferenced
    // below, so a weapon without one must stop the test here.
    const auto damage =
        std::find_if(weapon.weaponParams.begin(), weapon.weaponParams.end(),
                     [](const auto& param) { return param.type == BaseCore::ParamType::DAMAGE; });
    ASSERT_NE(damage, weapon.weaponParams.end()) << file;
    // Levels 0 and 1 are the two states before the second upgrade. Together with three weapons,
    // two body limbs and six trials this makes 72 walkers.
    for (size_t level = 0; level < 2; ++level) {
      // The entry for a level is added to the base damage and does not replace it: a base of 5
      // with an entry of 2 would hit for 7.
      const float hit = weapon.SettingsBase().damage + damage->shootingParam[level].damage;
      for (const char* body : {"Chest", "Hips"}) {
        // The hits name no part, so which ones tear can differ from one walker to the next.
        // Repeating the shot covers more of those outcomes.
        for (int trial = 0; trial < 6; ++trial) {
          SCOPED_TRACE(std::string(file) + " upgrade " + std::to_string(level) + " " + body);
          Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 10.0f));
          // Every pellet carries the full hit and lands on the same limb, the worst case for a
          // shotgun. The loop goes on even if an early pellet kills, and the check comes after the
          // last one.
          for (int pellet = 0; pellet < weapon.SettingsBase().amountBuckshot; ++pellet)
            LimbOf(zombie, body).TakeDamage(hit, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, nullptr);
          EXPECT_TRUE(zombie.IsAlive());
          app_.scene().Destroy(zombie.gameObject());
          app_.RunFrame();
        }
      }
    }
  }
}

// Whichever of a leg's parts a hit tears (its trousers, its flesh or its bone), the leg drops
// off below that joint and the zombie goes on crawling. The run counts one limb torn for the
// leg and what it carried, and one crawler however many legs it loses.
TEST_F(ZombieTemplatesTest, AHitThatTearsAPartOfALegDropsTheLegAndTheZombieCrawls) {
  UseAuthoredLooks();
  // Each case names the limb that is hit, the part on it that takes the hit, and the limbs that
  // must be gone afterwards, from the hit one down to the foot.
  struct Case {
    const char* segment;
    const char* part;
    std::vector<const char*> dropped;
  };
  const Case cases[] = {
      {"RightUpLeg", "RightUpLeg_Skin", {"RightUpLeg", "RightLeg", "RightFoot"}},
      {"RightUpLeg", "RightUpLeg_Flesh", {"RightUpLeg", "RightLeg", "RightFoot"}},
      {"LeftLeg", "LeftLeg_Bone", {"LeftLeg", "LeftFoot"}},
      {"LeftLeg", "LeftLeg_Skin", {"LeftLeg", "LeftFoot"}},
  };
  for (const Case& hit : cases) {
    SCOPED_TRACE(hit.part);
    Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 10.0f));
    zombie.ActivateBehavior(*player_);
    std::vector<BaseCore::LimbType> lost;
    int crawlers = 0;
    // Both handlers write into locals of this case, so they are removed again before it ends.
    BaseCore::Events::EnemyLostLimb.Subscribe(
        this, [&](Enemy&, BaseCore::LimbType type) { lost.push_back(type); });
    BaseCore::Events::EnemyStartedCrawling.Subscribe(this, [&](Enemy&) { ++crawlers; });
    auto* part = zombie.transform()
                     .Find(std::string("Root/Model/Body/") + hit.part)
                     ->gameObject()
                     .GetComponent<Zombie::EnemyPart>();
    ASSERT_NE(part, nullptr);
    Limb& segment = LimbOf(zombie, hit.segment);
    // One hit of 1.0 on the named part has to be enough. The checks follow without a frame in
    // between, so the leg must drop within this call.
    segment.TakeDamage(1.0f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, part);
    for (const char* limb : hit.dropped)
      EXPECT_FALSE(LimbOf(zombie, limb).IsAlive()) << limb;
    // The hips are where the loss has to stop. If it spread upwards, the zombie would have nothing
    // left to crawl with.
    EXPECT_TRUE(LimbOf(zombie, "Hips").IsAlive());
    EXPECT_TRUE(zombie.IsAlive());
    // One entry however many limbs went: a hit on RightUpLeg takes three limbs off but reports
    // just the thigh's own type.
    EXPECT_EQ(lost, std::vector<BaseCore::LimbType>{segment.Type});
    EXPECT_EQ(crawlers, 1);
    // The other leg too: a second limb, still the same crawler.
    const char* otherLeg = hit.segment[0] == 'R' ? "LeftLeg" : "RightLeg";
    LimbOf(zombie, otherLeg).TakeDamage(1.0f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, nullptr);
    // This hit names no part, so it may or may not take the limb off. Both outcomes pass as long
    // as the event count agrees with the limb: 1 if it is still on, 2 if it is gone.
    EXPECT_EQ(lost.size(), LimbOf(zombie, otherLeg).IsAlive() ? 1u : 2u);
    EXPECT_EQ(crawlers, 1);
    BaseCore::Events::EnemyLostLimb.Unsubscribe(this);
    BaseCore::Events::EnemyStartedCrawling.Unsubscribe(this);
    app_.scene().Destroy(zombie.gameObject());
    app_.RunFrame();
  }
}

// Shots that land anywhere on the body, not only where a perfect aim puts them (each one on a
// limb drawn at random from those still on): with the pistol as it starts, well over a quarter
// of the zombies lose a limb while still alive, and it takes more than one shot to kill them.
TEST_F(ZombieTemplatesTest, PistolShotsAllOverTheBodyTearLimbsOffLivingZombies) {
  UseAuthoredLooks();
  engine::Result<Weapon::WeaponPresets*> pistol =
      assets_.Load<Weapon::WeaponPresets>("weapons/pistol.json");
  ASSERT_TRUE(pistol.ok()) << pistol.error();
  // The base damage alone, with no upgrade entry added, which is the pistol at the start of the
  // game.
  const float damage = pistol.value()->SettingsBase().damage;
  // A fixed seed gives the same sequence of draws on each run, so the share measured below does
  // not hang on a new roll of the aim.
  engine::Random aim(7);
  constexpr int kZombies = 24;
  int torn = 0;
  int shots = 0;
  for (int i = 0; i < kZombies; ++i) {
    Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 10.0f));
    zombie.ActivateBehavior(*player_);
    // A flag and not a count, so a zombie that loses several limbs still adds one to torn.
    bool lostALimb = false;
    BaseCore::Events::EnemyLostLimb.Subscribe(
        this, [&](Enemy&, BaseCore::LimbType) { lostALimb = true; });
    // Twenty shots bound the loop. A zombie that outlasts them is caught by the check after it.
    for (int shot = 0; shot < 20 && zombie.IsAlive(); ++shot) {
      // Collected anew before each shot, because a limb torn by the last one must not be drawn
      // again.
      std::vector<Limb*> on;
      for (const auto& limb : zombie.Ragdoll->Limbs())
        if (limb->IsAlive()) on.push_back(limb.Get());
      on[static_cast<size_t>(aim.Range(0, static_cast<int>(on.size())))]->TakeDamage(
          damage, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, nullptr);
      ++shots;
    }
    BaseCore::Events::EnemyLostLimb.Unsubscribe(this);
    EXPECT_FALSE(zombie.IsAlive());
    if (lostALimb) ++torn;
    app_.scene().Destroy(zombie.gameObject());
    app_.RunFrame();
  }
  // Multiplying avoids a rounded division: with 24 zombies at least 6 must have lost a limb, as 6
  // * 4 = 24.
  EXPECT_GE(torn * 4, kZombies) << torn << " of " << kZombies;
  // One shot apiece would make exactly 24, so a single zombie that takes a second shot is enough
  // to pass.
  EXPECT_GT(shots, kZombies) << "some zombies need a second shot";
}

TEST_F(ZombieTemplatesTest, SkinsChangeTheClothesAndTheSkinToneOfTheirParts) {
  UseAuthoredLooks();
  // The shot_to_walk kind serves as the unpainted reference here; the check that its SkinMeshs
  // list is empty confirms it.
  Enemy& plain = Spawn("zombie_shot_to_walk.json", glm::vec3(-3.0f, 0.0f, 20.0f));
  Enemy& redneck = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 20.0f));
  Enemy& worker = Spawn("zombie_runner.json", glm::vec3(3.0f, 0.0f, 20.0f));
  EXPECT_EQ(redneck.SkinType(), BaseCore::EnemySkinType::RedneckSlow);
  EXPECT_EQ(worker.SkinType(), BaseCore::EnemySkinType::WorkerFast);
  EXPECT_TRUE(plain.SkinMeshs().empty());
  EXPECT_FALSE(redneck.SkinMeshs().empty());
  // The painted parts sample other palette colours; the flesh and the bones stay as they are.
  for (const char* part : {"Chest_Skin", "LeftForeArm_Skin", "Hips_Skin", "Head_Skin"}) {
    // A painted part has a mesh object of its own under the same name, with other texture
    // coordinates. Comparing the first coordinate is enough to show that it samples another
    // colour.
    const engine::Mesh* mine = PartRenderer(redneck, part).mesh();
    const engine::Mesh* theirs = PartRenderer(plain, part).mesh();
    ASSERT_NE(mine, theirs) << part;
    EXPECT_EQ(mine->name(), theirs->name()) << part;
    ASSERT_FALSE(mine->uvs().empty()) << part;
    EXPECT_NE(mine->uvs().front(), theirs->uvs().front()) << part;
    EXPECT_NE(mine->uvs().front(), PartRenderer(worker, part).mesh()->uvs().front()) << part;
  }
  // These compare the mesh pointers themselves: parts under the skin share one mesh between
  // zombies, whatever the zombie wears.
  for (const char* part : {"LeftForeArm_Flesh", "LeftForeArm_Bone", "Skull", "Heart"})
    EXPECT_EQ(PartRenderer(redneck, part).mesh(), PartRenderer(plain, part).mesh()) << part;
  // Worker's short sleeves show the forearm's skin tone on the upper arm.
  EXPECT_EQ(PartRenderer(worker, "LeftArm_Skin").mesh()->uvs().front(),
            PartRenderer(worker, "LeftForeArm_Skin").mesh()->uvs().front());
}

TEST_F(ZombieTemplatesTest, EveryKindWearsItsPackageAndLosesItToHitsAndAtDeath) {
  UseAuthoredLooks();
  // The names are compared as whole lists, so their order counts as well as their presence.
  const std::vector<std::pair<std::string, std::vector<std::string>>> kinds = {
      {"zombie_walker.json", {"CowboyHat", "Mustache"}},
      {"zombie_runner.json", {"TrafficConeHat", "CircularSaw"}},
      {"zombie_melee.json", {"MexicanHat", "Mustache", "MaracasL", "MaracasR"}},
      {"zombie_boss.json", {"MinerHat", "PickaxeL"}},
      {"zombie_hanging.json", {"Respirator", "PlungerL"}},
      {"zombie_roof.json", {"DrinkCap", "WrenchL"}},
      {"zombie_shot_to_walk.json", {"Sunglasses", "Guitar"}},
      {"zombie_shot_to_run.json", {"CowboyHat", "SheriffStar", "Mustache"}},
      {"zombie_hit_to_walk.json", {"ChineseHat", "Pan"}},
  };
  float x = 0.0f;
  for (const auto& [file, package] : kinds) {
    Enemy& zombie = Spawn(file, glm::vec3(x += 3.0f, 0.0f, 20.0f));
    ASSERT_NE(zombie.Accessories(), nullptr) << file;
    // Checked before any damage, so a missing name means it was never put on and not that it fell
    // off.
    EXPECT_EQ(Worn(zombie), package) << file;
    for (const auto& accessory : zombie.Accessories()->Worn())
      EXPECT_TRUE(accessory->gameObject().activeInHierarchy()) << file;
  }

  Enemy& cowboy = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 30.0f));
  cowboy.ActivateBehavior(*player_);
  // A hit away from the head must leave the hat and the moustache in place. The one on the head
  // then takes both.
  Shoot(cowboy, 1.0f, "LeftLeg");
  EXPECT_EQ(Worn(cowboy), (std::vector<std::string>{"CowboyHat", "Mustache"}));
  Shoot(cowboy, 1.0f, "Head");
  EXPECT_TRUE(Worn(cowboy).empty());
  // The controller still lists the hat after it has come off, which is why it can be reached here
  // although the helper above returned an empty list.
  const AccessoryEnemy& hat = *cowboy.Accessories()->Worn().front();
  // Once knocked off, the hat has a body of its own and has left the zombie's hierarchy, so it
  // falls freely and no longer follows the head.
  EXPECT_NE(hat.gameObject().GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_FALSE(hat.transform().IsChildOf(cowboy.transform()));

  Enemy& miner = Spawn("zombie_boss.json", glm::vec3(4.0f, 0.0f, 30.0f));
  miner.ActivateBehavior(*player_);
  // No hit on the head here: dying alone has to shed what is worn.
  miner.Kill();
  EXPECT_TRUE(Worn(miner).empty());
}

TEST_F(ZombieTemplatesTest, TheFaceShowsTheEmotionTexturesOnTheScalp) {
  UseAuthoredLooks();
  Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 10.0f));
  zombie.ActivateBehavior(*player_);
  // Looks the texture up again on each call, so it follows the changes made by the hit, the time
  // passed and the death.
  const auto face = [&] {
    return PartRenderer(zombie, "Head_Skin").sharedMaterials()[0]->mainTexture();
  };
  EXPECT_EQ(face(), "zombie/face_angry");
  Shoot(zombie, 1.0f, "LeftLeg");
  EXPECT_EQ(face(), "zombie/face_hit");
  // Long enough for the hit face to wear off, after which the zombie must return to the angry one,
  // not the calm one.
  app_.RunSeconds(1.2);
  EXPECT_EQ(face(), "zombie/face_angry");
  zombie.Kill();
  EXPECT_EQ(face(), "zombie/face_death");
  // Checks that there is an image for all five emotions, including calm and sleepy, which the
  // steps above do not bring up.
  for (const char* emotion : {"death", "calm", "angry", "hit", "sleepy"})
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(GRAVERUN_SOURCE_DIR) /
                                                 "assets/textures/zombie" /
                                                 (std::string("face_") + emotion + ".png")))
        << emotion;
}

TEST_F(ZombieTemplatesTest, GutsRideInTheBellyUntilDeathThenHangFromTheBody) {
  engine::GameObject& ground = app_.scene().CreateObject("Ground");
  ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(50.0f, 1.0f, 50.0f));
  Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 10.0f));
  engine::Transform& hips = *zombie.transform().Find("Ragdoll/Hips");
  // The links are nested in one another, so the full path reaches the far end of the chain, the
  // one that can stray furthest from the hips.
  engine::Transform* last =
      zombie.transform().Find("Ragdoll/Hips/Guts/GutLink0/GutLink1/GutLink2/GutLink3/GutLink4");
  ASSERT_NE(last, nullptr);
  const engine::Rigidbody& lastBody = *last->gameObject().GetComponent<engine::Rigidbody>();
  zombie.ActivateBehavior(*player_);
  app_.RunSeconds(1.5);
  // While the zombie lives the link is kinematic, so physics does not swing it about and it stays
  // within 0.3 of the hips.
  EXPECT_TRUE(lastBody.isKinematic());
  EXPECT_LT(glm::distance(last->position(), hips.position()), 0.3f) << "inside the belly";
  zombie.Kill();
  // Checked with no frame in between, so the guts must be released by Kill itself.
  EXPECT_FALSE(lastBody.isKinematic());
  app_.RunSeconds(3.0);
  // Hanging from the body, not fallen away nor flung off.
  EXPECT_LT(glm::distance(last->position(), hips.position()), 0.6f);
}

TEST_F(ZombieTemplatesTest, TheHangingZombieHangsUntilItDiesAndThenDrops) {
  engine::GameObject& ground = app_.scene().CreateObject("Ground");
  ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(50.0f, 1.0f, 50.0f));
  // Spawned 1 above the ground, which leaves the body room to drop once the joint lets go.
  Enemy& zombie = Spawn("zombie_hanging.json", glm::vec3(0.0f, 1.0f, 10.0f));
  engine::Transform& chest = *zombie.transform().Find("Ragdoll/Chest");
  const engine::FixedJoint* joint = chest.gameObject().GetComponent<engine::FixedJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_TRUE(joint->isConnected());
  // Taken before the behavior starts, so that any sagging or walking during the next 3 s shows as
  // distance from here.
  const glm::vec3 hungAt = chest.position();
  zombie.ActivateBehavior(*player_);
  app_.RunSeconds(3.0);
  EXPECT_LT(glm::distance(chest.position(), hungAt), 0.05f);
  EXPECT_TRUE(zombie.IsAlive());
  zombie.Kill();
  app_.RunSeconds(3.0);
  // The joint component stays on the chest after death and just loses its connection, so the
  // pointer from before can still be read.
  EXPECT_FALSE(joint->isConnected());
  EXPECT_LT(chest.position().y, 0.5f) << "on the ground";

  // Every other kind has the joint off.
  Enemy& walker = Spawn("zombie_walker.json", glm::vec3(3.0f, 0.0f, 10.0f));
  EXPECT_FALSE(walker.transform()
                   .Find("Ragdoll/Chest")
                   ->gameObject()
                   .GetComponent<engine::FixedJoint>()
                   ->isConnected());
}

// A zombie built before the application has its settings (a scene of its own, a tool) reads the
// "Settings" resource: here one asking for the simple visuals, so no part casts a shadow.
TEST_F(ZombieTemplatesTest, PartsReadTheSettingsResourceWhileTheApplicationHasNone) {
  // The game's own settings with the one switch turned.
  const std::filesystem::path copy = folder_.path() / "assets";
  // The whole asset folder is copied to a temporary place, so the switch can be turned without
  // touching the project's own file.
  std::filesystem::copy(std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets", copy,
                        std::filesystem::copy_options::recursive);
  const std::filesystem::path file =
      copy / BaseCore::Resources::FileOf(BaseCore::Resources::kSettings);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string off = "\"IsSimpleVisual\": false";
  // If the text were not found, replace would be given npos and throw, so a change in how the
  // setting is written stops the test here with a plain failure.
  ASSERT_NE(text.find(off), std::string::npos);
  text.replace(text.find(off), off.size(), "\"IsSimpleVisual\": true");
  BaseCore::testing::WriteText(file, text);
  engine::AssetStore resources(copy);
  ASSERT_TRUE(BaseCore::Resources::FileOf("Nothing").empty());
  engine::Result<BaseCore::Settings*> loads = resources.Load<BaseCore::Settings>(
      BaseCore::Resources::FileOf(BaseCore::Resources::kSettings));
  ASSERT_TRUE(loads.ok()) << loads.error();
  // Null settings put the application in the state under test: it is initialised but has none of
  // its own to offer.
  BaseCore::App::Init(nullptr, nullptr, nullptr, {}, nullptr, &playerState_, nullptr, nullptr);
  // Spawned before any resources are in use, as the counterpart: its parts keep casting shadows.
  Enemy& plain = Spawn("zombie_walker.json", glm::vec3(-2.0f, 0.0f, 20.0f));
  // Set just around this one Spawn. It has to be cleared again because the store is a local of
  // this test and the setting would outlive it.
  BaseCore::Resources::Use(&resources);
  Enemy& simple = Spawn("zombie_walker.json", glm::vec3(2.0f, 0.0f, 20.0f));
  BaseCore::Resources::Use(nullptr);
  EXPECT_TRUE(PartRenderer(plain, "Chest_Skin").castShadows());
  EXPECT_FALSE(PartRenderer(simple, "Chest_Skin").castShadows());
  EXPECT_FALSE(PartRenderer(simple, "Skull").castShadows());
}

// Destroyed together with whatever it dropped (its hat, torn pieces), as a level is cleared:
// nothing it made keeps a body in the world, a routine or a tween running.
TEST_F(ZombieTemplatesTest, AKindDestroyedInAnyStateLeavesNothingBehind) {
  UseAuthoredLooks();
  engine::Scene& scene = app_.scene();
  engine::PhysicsWorld& world = scene.GetSystem<engine::PhysicsWorld>();
  // Both counts are taken before the first zombie, since the scene has shapes and perhaps routines
  // of its own. Each kind must bring them back to these numbers.
  const size_t shapes = world.DebugShapes().size();
  const size_t routines = scene.routines().runningCount();
  // Each entry pairs a kind with what is done to it 0.4 s after it starts, so that it is destroyed
  // in a different state. An empty action leaves it as it is.
  const std::vector<std::pair<std::string, std::function<void(Enemy&)>>> moments = {
      {"zombie_walker.json", [](Enemy&) {}},
      {"zombie_walker.json", [this](Enemy& z) { Shoot(z, 1.0f, "Head"); }},  // hat off, flinching
      {"zombie_roof.json", [](Enemy&) {}},                                   // mid roof fall
      {"zombie_runner.json", [](Enemy& z) { z.Kill(); }},                    // mid death, guts out
      {"zombie_hanging.json", [](Enemy&) {}},                                // on its joint
      {"zombie_hanging.json", [](Enemy& z) { z.Kill(); }},                   // dropping
  };
  for (const auto& [file, act] : moments) {
    SCOPED_TRACE(file);
    // A copy of the roots from before the spawn. Dropped hats and torn pieces may be roots by the
    // time of the clean-up, and comparing with this list finds them along with the zombie.
    const std::vector<engine::Transform*> before = scene.roots();
    Enemy& zombie = Spawn(file, glm::vec3(0.0f, 1.0f, 12.0f));
    zombie.ActivateBehavior(*player_);
    app_.RunSeconds(0.4);
    act(zombie);
    app_.RunSeconds(0.3);
    // Loops over a copy, so that destroying objects cannot disturb the list being walked.
    for (engine::Transform* root : std::vector<engine::Transform*>(scene.roots()))
      if (std::find(before.begin(), before.end(), root) == before.end())
        scene.Destroy(root->gameObject());
    // Objects go at the end of the frame; their tweens notice in the next.
    app_.RunFrame();
    app_.RunFrame();
    // Measured against the same baseline after each entry, so a shape left by one kind fails here
    // under that kind's file name.
    EXPECT_EQ(world.DebugShapes().size(), shapes);
    EXPECT_EQ(scene.routines().runningCount(), routines);
    // Compared with zero and not with a baseline: no tween at all may be left running.
    EXPECT_EQ(scene.GetSystem<engine::Tweens>().activeCount(), 0);
  }
}

}  // namespace
}  // namespace Game
