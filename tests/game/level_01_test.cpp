#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Const.h"
#include "core/Events.h"
#include "core/Platform.h"
#include "core/PlayerState.h"
#include "engine/core/reflection.h"
#include "engine/platform/input.h"
#include "game/CheckPoint.h"
#include "game/CheckPointDestructibleDoor.h"
#include "game/CheckPointEnemy.h"
#include "game/CheckPointWeapons.h"
#include "game/DestructibleDoor.h"
#include "game/LevelsData.h"
#include "game/weapon/WeaponPresets.h"
#include "game/zombie/Enemy.h"
#include "tests/game/level_test_support.h"

namespace Game {
namespace {

using BaseCore::CheckPointType;
using BaseCore::Events;

// Each catalogue entry with the checkpoints its player reaches, in walking order.
struct CatalogueLevel {
  int index;
  const char* name;
  std::vector<std::string> checkPoints;
};

const std::vector<CatalogueLevel> kCatalogue = {
    {0, "Level 01", {"Start", "Corner", "Stand_Alley", "Door_Gate", "Weapons_Pistol", "Finish"}},
    {1,
     "Level 02",
     {"Start", "Stand_Street", "Corner_Yard", "Door_Fence", "Stand_Lane", "Stand_Garages",
      "Finish"}},
    {2,
     "Level 03",
     {"Start", "Door_Ward", "Stand_Ward", "Stand_Corridor", "Corridor_Turn", "Door_Stairwell",
      "Finish"}},
    {3,
     "Level 04",
     {"Start", "Stand_Gate", "Door_Warehouse", "Stand_Warehouse", "Corner_Crane", "Stand_Loading",
      "Finish"}},
    {4,
     "Level 05",
     {"Start", "Stand_Stairs", "Door_Turnstile", "Platform", "Stand_Platform", "Stand_Tunnel",
      "Weapons_Pistol", "Finish"}},
    {5,
     "Level 06",
     {"Start", "Stand_Gate", "Door_Chapel", "Stand_Chapel", "Graves_Turn", "Door_Crypt",
      "Stand_Crypt", "Weapons_AssaultRifle", "Finish"}},
};

void PrintTo(const CatalogueLevel& level, std::ostream* out) {
  *out << level.name;
}

std::vector<std::string> Names(const std::vector<engine::Ref<CheckPoint>>& points) {
  std::vector<std::string> names;
  for (const engine::Ref<CheckPoint>& point : points)
    names.push_back(point ? point->gameObject().name() : "<gone>");
  return names;
}

// Read through reflection: the game acts on this authored flag but offers no getter for it.
bool NeedsTutorial(const CheckPoint& point) {
  const engine::FieldInfo* field =
      engine::TypeRegistry::Get<CheckPoint>().FindField("_needShowTutorial");
  nlohmann::json value;
  field->store(&point, value);
  return value.get<bool>();
}

// Levels come from the game's own catalogue file, so a broken entry or template fails here.
class CatalogueTest : public testing::LevelSceneTest {
 protected:
  LevelsData& Catalogue() {
    engine::Result<LevelsData*> loaded = authored_.Load<LevelsData>("settings/levels_data.json");
    if (!loaded) {
      ADD_FAILURE() << loaded.error();
      std::abort();
    }
    return *loaded.value();
  }

  // A copy of the entry's template, prepared as the level creation prepares it.
  Level& CreateFromCatalogue(LevelsData& catalogue, int index) {
    Level* prefab = catalogue.GetPrefabByIndex(index);
    if (!prefab) {
      ADD_FAILURE() << "catalogue entry " << index << " has no level template";
      std::abort();
    }
    Level& level = *app_.scene().Instantiate(prefab->gameObject()).GetComponent<Level>();
    BaseCore::Controllers::Level = &level;
    level.Initiation(false);
    return level;
  }

  engine::AssetStore authored_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
};

class CatalogueWalkTest : public CatalogueTest,
                          public ::testing::WithParamInterface<CatalogueLevel> {};

// Played headless: a tap at each click-to-action door is the only input; the group of each
// stand falls dead as soon as the player stands aiming at it (the fight is tested elsewhere).
TEST_P(CatalogueWalkTest, IsWalkedFromStartToFinishThroughEveryCheckpoint) {
  const CatalogueLevel& expected = GetParam();
  LevelsData& catalogue = Catalogue();
  Player& player = CreatePlayer();
  Level& level = CreateFromCatalogue(catalogue, expected.index);
  EXPECT_EQ(level.NameLevel(), expected.name);
  EXPECT_GE(level.Path()->Length(), 250.0f);
  EXPECT_LE(level.Path()->Length(), 450.0f);
  // Every checkpoint the level collects lies on the walk, in the order it is reached.
  EXPECT_EQ(Names(level.CheckPointsAll()), expected.checkPoints);
  const int doorPoints =
      static_cast<int>(std::count_if(level.CheckPointsAll().begin(), level.CheckPointsAll().end(),
                                     [](const engine::Ref<CheckPoint>& point) {
                                       return point->Type() == CheckPointType::DestructibleDoor;
                                     }));

  std::vector<std::string> achieved;
  Events::CheckPointAchieved.Subscribe(
      this, [&](CheckPoint& point) { achieved.push_back(point.gameObject().name()); });
  std::set<const DestructibleDoor*> brokenDoors;
  Events::MakeDamageDoor.Subscribe(this,
                                   [&](DestructibleDoor& door) { brokenDoors.insert(&door); });
  bool finished = false;
  Events::PointFinish.Subscribe(this, [&] { finished = true; });
  std::set<const CheckPointEnemy*> stands;

  app_.RunSeconds(0.5);
  game_->StartGame();
  engine::Input& input = app_.scene().GetSystem<engine::Input>();
  const bool reached = RunUntil(
      [&] {
        const CheckPoint* point = player.CurrentCheckPoint();
        if (player.IsBlockRotations && point && point->Type() == CheckPointType::DestructibleDoor) {
          input.FeedMouseButton(true, {100.0f, 100.0f});
          input.FeedMouseButton(false, {100.0f, 100.0f});
        }
        if (player.State == BaseCore::StatePlayerType::Aiming && point &&
            point->Type() == CheckPointType::Enemies) {
          auto* stand = static_cast<CheckPointEnemy*>(player.CurrentCheckPoint());
          stands.insert(stand);
          stand->KillAllEnemies();
        }
        return finished;
      },
      200.0f);
  ASSERT_TRUE(reached) << "stuck after " << (achieved.empty() ? "nothing" : achieved.back());
  EXPECT_EQ(achieved, expected.checkPoints);
  EXPECT_GT(player.ProgressInt(), 90);
  // The player stopped to fight at every stand.
  EXPECT_EQ(stands.size(), level.CheckPointsEnemies().size());
  // Each door checkpoint breaks a door of its own, and no door of the level is left standing.
  EXPECT_EQ(static_cast<int>(brokenDoors.size()), doorPoints);
  for (const DestructibleDoor* door :
       level.gameObject().GetComponentsInChildren<DestructibleDoor>())
    EXPECT_TRUE(door->IsBroken()) << door->gameObject().name();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueWalkTest, ::testing::ValuesIn(kCatalogue),
                         [](const ::testing::TestParamInfo<CatalogueLevel>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST_F(CatalogueTest, OffersEveryCheckpointKindBothDoorsAMeleeLevelAndWeaponsInTheirWindows) {
  LevelsData& catalogue = Catalogue();
  ASSERT_EQ(catalogue.AmountLevels(), static_cast<int>(kCatalogue.size()))
      << "every catalogue entry needs its walk above";
  engine::Result<BaseCore::PlayerState*> state =
      authored_.Load<BaseCore::PlayerState>("settings/player_state.json");
  ASSERT_TRUE(state.ok()) << state.error();
  CreatePlayer();

  std::set<CheckPointType> kinds;
  std::set<BehaviorCheckPointType> doors;
  bool melee = false;
  bool rifleOffered = false;
  bool viewSet = false;
  for (int index = 0; index < catalogue.AmountLevels(); ++index) {
    Level& level = CreateFromCatalogue(catalogue, index);
    SCOPED_TRACE(level.NameLevel());
    melee = melee || level.GameType == BaseCore::GameType::MeleeCombat;
    const std::vector<engine::Ref<CheckPoint>>& points = level.CheckPointsAll();
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points.front()->Type(), CheckPointType::Start);
    EXPECT_EQ(points.back()->Type(), CheckPointType::Finish);
    if (index == 0) {
      EXPECT_TRUE(NeedsTutorial(*points.front()));
    }

    for (size_t i = 0; i < points.size(); ++i) {
      const CheckPoint& point = *points[i];
      kinds.insert(point.Type());
      viewSet = viewSet || (point.Type() == CheckPointType::Default && point.PointDirection());
      if (point.Type() == CheckPointType::DestructibleDoor)
        doors.insert(static_cast<const CheckPointDestructibleDoor&>(point).Behavior());
      if (point.Type() != CheckPointType::Weapons) continue;
      // The weapon screen ends the level, so the offer comes last before the finish.
      EXPECT_EQ(i + 2, points.size()) << point.gameObject().name();
      const BaseCore::WeaponType offered =
          static_cast<const CheckPointWeapons&>(point).TypeWeapon();
      EXPECT_EQ(level.WeaponsLevel, offered) << "the level names its offer as its reward";
      const Weapon::WeaponPresets& weapon =
          *state.value()->AllWeapons()[static_cast<size_t>(offered)];
      // Catalogue index + 1 is the level number on the first pass.
      EXPECT_GE(index + 1, weapon.intervalProgress.x) << weapon.nameWeapon;
      EXPECT_LE(index + 1, weapon.intervalProgress.y) << weapon.nameWeapon;
      rifleOffered = rifleOffered || offered == BaseCore::WeaponType::AssaultRifle;
    }
  }

  for (const auto& [name, kind] : EnumTableOf(CheckPointType{}).entries())
    EXPECT_TRUE(kinds.count(kind)) << "no " << name << " checkpoint";
  for (const auto& [name, behavior] : EnumTableOf(BehaviorCheckPointType{}).entries())
    EXPECT_TRUE(doors.count(behavior)) << "no " << name << " door";
  EXPECT_TRUE(viewSet) << "no default checkpoint turns the player's view";
  EXPECT_TRUE(melee);
  EXPECT_TRUE(rifleOffered);
}

// The first pass through the catalogue as the win screens see it: an offer level opens the weapon
// it offers, and every normal level between two offers works towards the next weapon, so its win
// screen shows how close that weapon is.
TEST_F(CatalogueTest, EveryLevelBetweenTwoOffersShowsTheProgressTowardsTheNextWeapon) {
  LevelsData& catalogue = Catalogue();
  engine::Result<BaseCore::PlayerState*> loaded =
      authored_.Load<BaseCore::PlayerState>("settings/player_state.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  BaseCore::PlayerState& state = *loaded.value();
  CreatePlayer();

  std::vector<int> offerLevels;
  std::vector<BaseCore::WeaponType> offered;
  for (int index = 0; index < catalogue.AmountLevels(); ++index) {
    Level& level = CreateFromCatalogue(catalogue, index);
    for (const engine::Ref<CheckPoint>& point : level.CheckPointsAll())
      if (point->Type() == CheckPointType::Weapons) {
        offerLevels.push_back(index + 1);
        offered.push_back(static_cast<const CheckPointWeapons&>(*point).TypeWeapon());
      }
    app_.scene().Destroy(level.gameObject());
    app_.RunFrame();
  }
  ASSERT_GE(offerLevels.size(), 2u);

  std::vector<int> panelLevels;
  size_t nextOffer = 0;
  for (int number = 1; number <= catalogue.AmountLevels(); ++number) {
    SCOPED_TRACE("level " + std::to_string(number));
    BaseCore::Platform::Prefs().SetInt(BaseCore::Const::PREFS_LEVEL_NUMBER, number - 1);
    game_->LoadLevelPosition();
    ASSERT_EQ(game_->CurrentLevelNumber(), number);
    Weapon::WeaponPresets* next = state.WeaponToOpen();
    const bool offerHere = nextOffer < offerLevels.size() && offerLevels[nextOffer] == number;
    const bool weaponOffered =
        offerHere && !state.AllWeapons()[static_cast<size_t>(offered[nextOffer])]->IsOpen;
    if (offerHere) ++nextOffer;
    if (weaponOffered) {
      // The weapon screen offers the weapon the level works towards; either answer opens it.
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->type, offered[nextOffer - 1]);
      next->IsOpen = true;
      continue;
    }
    if (number < offerLevels.front() || nextOffer >= offerLevels.size()) continue;
    ASSERT_NE(next, nullptr) << "a level between two offers works towards no weapon";
    state.ProgressOpenWeaponUp();
    EXPECT_GT(next->GetOpenProggress(), 0.0f);
    EXPECT_LT(next->GetOpenProggress(), 1.0f) << "the bar is full before its offer";
    panelLevels.push_back(number);
  }
  EXPECT_FALSE(panelLevels.empty());
}

// The path's parameter nearest `point`, to a thousandth of the path.
float NearestPathT(const Level& level, glm::vec3 point) {
  float best = 0.0f;
  for (int step = 0; step <= 1000; ++step) {
    const float t = static_cast<float>(step) / 1000.0f;
    if (glm::distance(level.Path()->GetPoint(t), point) <
        glm::distance(level.Path()->GetPoint(best), point))
      best = t;
  }
  return best;
}

// Each stand's group stands ahead on the way on, in front of the player who stops there, spread
// out and on the ground (the roof-fallers above it); the fight grows along the catalogue: more
// zombies, and after the first level the kinds that run, wait for a shot, drop or hang; the
// melee level fights melee zombies only and the boss ends level 05.
TEST_F(CatalogueTest, EveryStandHoldsAGroupAheadAndTheFightGrowsAlongTheCatalogue) {
  using BaseCore::BehaviorType;
  LevelsData& catalogue = Catalogue();
  CreatePlayer();
  int previousCount = 0;
  for (int index = 0; index < catalogue.AmountLevels(); ++index) {
    Level& level = CreateFromCatalogue(catalogue, index);
    SCOPED_TRACE(level.NameLevel());
    const bool melee = level.GameType == BaseCore::GameType::MeleeCombat;
    const std::vector<engine::Ref<CheckPoint>>& points = level.CheckPointsAll();
    int count = 0;
    std::set<BehaviorType> kinds;
    std::vector<const Zombie::Enemy*> bosses;
    for (size_t i = 0; i < points.size(); ++i) {
      if (points[i]->Type() != CheckPointType::Enemies) continue;
      const auto& stand = static_cast<const CheckPointEnemy&>(*points[i]);
      SCOPED_TRACE(stand.gameObject().name());
      ASSERT_GE(stand.ListEnemies().size(), 3u);
      // The way on is the path's direction where it passes the stand, the way the player faces.
      const glm::vec3 from = stand.transform().position();
      glm::vec3 onward = level.Path()->GetTangent(NearestPathT(level, from));
      onward.y = 0.0f;
      onward = glm::normalize(onward);
      std::vector<glm::vec3> placed;
      for (const engine::Ref<Zombie::Enemy>& enemy : stand.ListEnemies()) {
        ASSERT_TRUE(enemy);
        ++count;
        kinds.insert(enemy->Behavior());
        if (enemy->IsBoss()) bosses.push_back(enemy.Get());
        EXPECT_EQ(enemy->IsFromMelee(), melee) << enemy->gameObject().name();
        const glm::vec3 at = enemy->transform().position();
        glm::vec3 offset = at - from;
        const float height = offset.y;
        offset.y = 0.0f;
        const float ahead = glm::dot(offset, onward);
        EXPECT_GE(ahead, 5.0f) << enemy->gameObject().name();
        EXPECT_LE(ahead, 30.0f) << enemy->gameObject().name();
        // Within a narrow portrait view's half angle of straight ahead.
        EXPECT_GT(glm::dot(glm::normalize(offset), onward), std::cos(glm::radians(25.0f)))
            << enemy->gameObject().name();
        const bool dropsIn = enemy->Behavior() == BehaviorType::FallingFromRoofToWalk ||
                             enemy->Behavior() == BehaviorType::FallingFromRoofToRun;
        if (dropsIn) {
          EXPECT_GT(height, 2.0f) << enemy->gameObject().name();
        } else if (enemy->Behavior() != BehaviorType::Hanging) {
          EXPECT_NEAR(height, 0.0f, 0.01f) << enemy->gameObject().name();
        }
        for (const glm::vec3& other : placed)
          EXPECT_GT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(other.x, other.z)), 1.5f)
              << enemy->gameObject().name();
        placed.push_back(at);
      }
    }
    EXPECT_GE(count, previousCount) << "fewer zombies than the level before";
    previousCount = count;
    if (index == 0) {
      EXPECT_EQ(kinds, std::set<BehaviorType>{BehaviorType::Walk});
    } else if (!melee) {
      EXPECT_GE(kinds.size(), 2u);
    }
    const bool bossLevel = index == 4;
    ASSERT_EQ(bosses.size(), bossLevel ? 1u : 0u);
    if (bossLevel) {
      const auto& last = *level.CheckPointsEnemies().back();
      const auto& group = last.ListEnemies();
      EXPECT_NE(std::find_if(group.begin(), group.end(),
                             [&](const auto& enemy) { return enemy.Get() == bosses.front(); }),
                group.end())
          << "the boss waits at the last stand";
    }
    app_.scene().Destroy(level.gameObject());
  }
  EXPECT_GE(previousCount, 20) << "the last level is the hardest";
}

}  // namespace
}  // namespace Game
