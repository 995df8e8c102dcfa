#pragma once

#include <string>

#include "core/App.h"
#include "core/LimbPreset.h"
#include "core/Settings.h"
#include "engine/data/asset_store.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/Limb.h"
#include "support/temp_folder.h"
#include "tests/core/game_test_support.h"
#include "tests/game/level_test_support.h"

namespace Game::testing {

inline constexpr const char* kTwoBodies = R"(
    {"name": "Ragdoll", "children": [
      {"name": "Hips", "position": [0, 1, 0], "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}},
        {"type": "Limb", "fields": {"Type": "Hips", "Rigidbody": {"path": "Ragdoll/Hips"}}}]},
      {"name": "LeftLeg", "position": [0, 0.5, 0], "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}},
        {"type": "Limb", "fields": {"Type": "L_LowerLeg",
          "Rigidbody": {"path": "Ragdoll/LeftLeg"}}}]}
    ]})";

// A zombie with a face, an animation front, a mover of its Root and an active ragdoll of two
// bodies (hips and the left lower leg) beside it, written as a template with the enemy's settings
// given by the test, standing 10 m in front of the player. The knock-down settings are authored
// here: every hit counts as near, with a chance of `fallChance` percent.
class ZombieSceneTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    legPreset_.Type = BaseCore::LimbType::L_LowerLeg;
    legPreset_.ForcePush = 2.0f;
    legPreset_.DropTop = 1.0f;
    settings_.Logic.LimbPreset = {&legPreset_};
    settings_.Logic.ParamsLongDistance = {BaseCore::DistanceType::Long, 1000.0f, 0, 1.0f};
    settings_.Logic.ParamsMiddleDistance = {BaseCore::DistanceType::Middle, 500.0f, 0, 1.0f};
    UseFallChance(0);
    player_ = &CreatePlayer();
    player_->Transform->SetPosition(glm::vec3(0.0f));
  }

  void UseFallChance(int chance) {
    settings_.Logic.ParamsShortDistance = {BaseCore::DistanceType::Short, 0.0f, chance, 1.0f};
    BaseCore::App::Init(nullptr, nullptr, nullptr, {}, &settings_, &playerState_, nullptr, nullptr);
  }

  // `enemyFields` are extra fields of the Enemy component, as JSON members.
  // `body` and `components` are extra children and components of the zombie's object.
  Zombie::Enemy& CreateZombie(const std::string& enemyFields = "", float distance = 10.0f,
                              const std::string& body = "", const std::string& components = "",
                              const std::string& children = "") {
    const std::string name = "zombie_" + std::to_string(++zombies_) + ".json";
    std::string extra = enemyFields.empty() ? "" : ", " + enemyFields;
    BaseCore::testing::WriteText(
        folder_.path() / name, R"({"template": {
  "name": "Zombie", "position": [0, 0, )" +
                                   std::to_string(distance) +
                                   R"(],
  "components": [
    {"type": "Marionette", "fields": {"mappingWeight": 0.5, "pinWeight": 0.1}},
    {"type": "AnimationControllerEnemy"},
    {"type": "EmotionController", "fields": {"_defoultEmotion": "Sleepy"}},
    {"type": "EnemyMover", "fields": {"_owner": {"path": ""}, "_rootZombie": {"path": "Root"}}},
    {"type": "Enemy", "fields": {
      "Transform": {"path": "Root"}, "Marionette": {"path": ""},
      "_animationController": {"path": ""}, "_emotionController": {"path": ""},
      "_mover": {"path": ""}, "_rigidbodyHips": {"path": "Ragdoll/Hips"},
      "_rigidbodyChest": {"path": "Ragdoll/Hips"},
      "_rbExplosionDamage": [{"path": "Ragdoll/Hips"}, {"path": "Ragdoll/LeftLeg"}],
      "_hitMarionetteSetting": {"pinWeight": 0.2, "angularLimits": false},
      "_deadMarionetteSetting": {"mappingWeight": 1, "pinWeight": 0, "muscleWeight": 0.1})" +
                                   extra + R"(}})" + (components.empty() ? "" : "," + components) +
                                   R"(
  ],
  "children": [
    )" + (children.empty() ? R"({"name": "Root"},)" : "") +
                                   (body.empty() ? std::string(kTwoBodies) : body) + children +
                                   R"(
  ]}})");
    engine::AssetStore& store =
        *stores_.emplace_back(std::make_unique<engine::AssetStore>(folder_.path()));
    engine::GameObject& copy = app_.scene().Instantiate(Template(store, name));
    app_.RunFrame();
    return *copy.GetComponent<Zombie::Enemy>();
  }

  void Shoot(Zombie::Enemy& zombie, float damage, const std::string& limb = "Hips") {
    zombie.TakeDamage(LimbOf(zombie, limb), damage, glm::vec3(0.0f, 0.0f, 1.0f));
  }

  static Zombie::Limb& LimbOf(Zombie::Enemy& zombie, const std::string& name) {
    return *zombie.transform().Find("Ragdoll/" + name)->gameObject().GetComponent<Zombie::Limb>();
  }

  testsupport::TempFolder folder_;
  std::vector<std::unique_ptr<engine::AssetStore>> stores_;
  BaseCore::Settings settings_;
  BaseCore::LimbPreset legPreset_;
  Player* player_ = nullptr;
  int zombies_ = 0;
};

}  // namespace Game::testing
