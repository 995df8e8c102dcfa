// The fight as it is heard: the authored zombies' and props' sounds at their moments, the cap
// on groans, the spatial sources, a hundred zombies torn apart at once, and bad sound fields.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/analytics/VibrationsController.h"
#include "engine/audio/audio_file.h"
#include "engine/physics/box_collider.h"
#include "engine/render/audio_clips.h"
#include "engine/render/audio_file_output.h"
#include "engine/render/audio_source.h"
#include "engine/render/audio_system.h"
#include "engine/render/camera.h"
#include "game/FightSounds.h"
#include "game/ObjectGettingDamage.h"
#include "game/props/RoofDestroy.h"
#include "game/zombie/EnemySounds.h"
#include "game/zombie/Limb.h"
#include "game/zombie/RagdollController.h"
#include "tests/game/enemy_test_support.h"

namespace Game {
namespace {

using Zombie::Enemy;
using Zombie::Limb;

// An absolute path into the source tree, so the tests read the shipped assets whatever the working
// directory is.
const std::filesystem::path kAssets = std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets";

// Places shipped zombies and props in a scene with the real clips, lets time run, and asks Played
// how often a clip was started. Where, when or how it sounded is read from the play history of the
// source: the chest carries the voice, the hips the sounds of the body.
class EnemySoundsTest : public testing::ZombieSceneTest {
 protected:
  void SetUp() override {
    ZombieSceneTest::SetUp();
    app_.scene().GetSystem<engine::AudioClips>().UseFolder(kAssets / engine::kAudioFolder);
    // The player's view: the listener of every spatial source.
    engine::GameObject& eye = app_.scene().CreateObject("Eye");
    // The eye is left at the origin and unturned, so a zombie at positive x is heard from the
    // right.
    eye.SetTag(engine::Camera::kMainCameraTag);
    eye.AddComponent<engine::Camera>();
  }

  // The blasts here buzz the phone, and the buzz's throttle outlives the scene.
  void TearDown() override {
    BaseCore::VibrationsController::Reset();
    ZombieSceneTest::TearDown();
  }

  void AddGround() {
    engine::GameObject& ground = app_.scene().CreateObject("Ground");
    // The box is 1 high, so centring it at -0.5 puts its top at height 0, where the zombies are
    // placed.
    ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(200.0f, 1.0f, 200.0f));
  }

  engine::GameObject& Place(const std::string& file, glm::vec3 position) {
    engine::GameObject& copy = app_.scene().Instantiate(Template(assets_, file));
    // Moved before the first frame, so nothing runs at the place the template was authored at. The
    // frame then lets the copy start up before the caller touches it.
    copy.transform().SetPosition(position);
    app_.RunFrame();
    return copy;
  }
  Enemy& Spawn(const std::string& file, glm::vec3 position) {
    // For templates with an Enemy on their root object, as the result is dereferenced at once.
    return *Place("enemies/" + file, position).GetComponent<Enemy>();
  }

  static Limb& LimbOfType(Enemy& zombie, BaseCore::LimbType type) {
    for (const auto& limb : zombie.Ragdoll->Limbs())
      if (limb->Type == type) return *limb;
    // ADD_FAILURE only records the failure and a reference cannot be empty, so the run has to stop
    // here.
    ADD_FAILURE() << "no limb";
    std::abort();
  }

  // A running total over the whole scene that counts starts, whichever source played the clip.
  // Tests that hear a clip more than once compare it with an earlier count.
  int Played(std::string_view clip) {
    return app_.scene().GetSystem<engine::AudioSystem>().PlayCount(clip);
  }

  engine::AssetStore assets_{kAssets};
};

TEST_F(EnemySoundsTest, EveryKindHasASpatialVoiceAndBodyAndTheirSounds) {
  for (const char* kind :
       {"zombie.json", "zombie_walker.json", "zombie_runner.json", "zombie_melee.json",
        "zombie_boss.json", "zombie_hanging.json", "zombie_roof.json", "zombie_roof_run.json",
        "zombie_shot_to_walk.json", "zombie_shot_to_run.json", "zombie_hit_to_walk.json",
        "zombie_bomber.json", "zombie_thrower.json"}) {
    Enemy& zombie = Spawn(kind, glm::vec3(0.0f, 0.0f, 30.0f));
    ASSERT_NE(Zombie::EnemySounds::Of(zombie), nullptr) << kind;
    // Two sources per zombie: the death cry is later read from the one on the chest, the thrower's
    // wave from the one on the hips.
    for (const char* body : {"Ragdoll/Chest", "Ragdoll/Hips"}) {
      const engine::AudioSource* source =
          zombie.transform().Find(body)->gameObject().GetComponent<engine::AudioSource>();
      ASSERT_NE(source, nullptr) << kind << " " << body;
      EXPECT_TRUE(source->spatial()) << kind << " " << body;
      EXPECT_LT(source->nearDistance(), source->farDistance()) << kind;
    }
    // Removed before the next kind is placed on the same spot.
    app_.scene().Destroy(zombie.gameObject());
    app_.RunFrame();
  }
}

TEST_F(EnemySoundsTest, AZombieGroansAttacksIsHitLosesPartsDiesAndLandsAudibly) {
  AddGround();
  // About 2.7 from the player at the origin, close enough to walk up and strike within the 8
  // seconds below.
  Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(1.0f, 0.0f, 2.5f));
  zombie.ActivateBehavior(*player_);
  ASSERT_TRUE(RunUntil([&] { return player_->Hp() < 10; }, 8.0f));
  app_.RunSeconds(0.1);
  EXPECT_GE(Played("zombie_attack"), 1) << "the blow of the attack";
  ASSERT_TRUE(RunUntil(
      [&] {
        // Any of the three groans will do, as the test does not rely on which one is picked.
        return Played("zombie_groan_1") + Played("zombie_groan_2") + Played("zombie_groan_3") > 0;
      },
      10.0f));

  Limb& leg = LimbOfType(zombie, BaseCore::LimbType::L_LowerLeg);
  // At most eight light shots, 0.2 seconds apart, so that the hits are heard separately. They go
  // to the limb and not to the zombie, so the lower leg itself wears out and tears off.
  for (int shot = 0; shot < 8 && zombie.IsAlive(); ++shot) {
    leg.TakeDamage(0.5f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, nullptr);
    app_.RunSeconds(0.2);
  }
  EXPECT_GE(Played("zombie_hit"), 2) << "each hit apart in time answers";
  EXPECT_GE(Played("limb_tear"), 1);
  // The shots must have left the zombie alive, or the exact counts after Kill would prove nothing
  // about that call.
  EXPECT_EQ(Played("zombie_death"), 0);
  zombie.Kill();
  app_.RunSeconds(3.0);
  EXPECT_EQ(Played("zombie_death"), 1);
  EXPECT_EQ(Played("body_fall"), 1) << "the body lands once";

  // Heard from the body, at the distance it lies.
  const engine::AudioSource& voice =
      *zombie.transform().Find("Ragdoll/Chest")->gameObject().GetComponent<engine::AudioSource>();
  // Guards the calls of back() below, which are undefined on an empty history.
  ASSERT_FALSE(voice.playHistory().empty());
  // The cry being the last entry also shows that the dead zombie did not groan in the three
  // seconds since.
  EXPECT_EQ(voice.playHistory().back().clip, "zombie_death");
  EXPECT_GT(voice.playHistory().back().pan, 0.0f) << "to the camera's right";
  EXPECT_LE(voice.playHistory().back().attenuation, 1.0f);
}

// A knocked-down zombie thuds once when it lands and lives on. The gut chain is taken out: its
// anchor holds a knocked-down body up in the air, which is another fix's business.
TEST_F(EnemySoundsTest, AKnockDownLandsWithAThudAndTheZombieLivesOn) {
  AddGround();
  // Makes the knock-down certain instead of a matter of chance.
  UseFallChance(100);
  Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 8.0f));
  if (engine::Transform* guts = zombie.transform().Find("Ragdoll/Hips/Guts"))
    app_.scene().Destroy(guts->gameObject());
  zombie.ActivateBehavior(*player_);
  app_.RunSeconds(1.0);
  // A zombie that merely stands and walks on the ground must not count as landing.
  EXPECT_EQ(Played("body_fall"), 0) << "walking";
  LimbOfType(zombie, BaseCore::LimbType::Chest)
      .TakeDamage(0.5f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, nullptr);
  ASSERT_EQ(zombie.State(), Zombie::StateEnemyType::Falling);
  app_.RunSeconds(0.9);
  EXPECT_EQ(Played("body_fall"), 1);
  EXPECT_TRUE(zombie.IsAlive());
}

// The groans of a crowd, read back from each voice's record: never more than the cap sound at
// once, and the cap is reached.
TEST_F(EnemySoundsTest, NoMoreThanThreeZombiesGroanAtOnce) {
  AddGround();
  std::vector<Enemy*> crowd;
  for (int i = 0; i < 10; ++i) {
    // Ten walkers in a row two apart, from x = -9 to 9.
    crowd.push_back(&Spawn("zombie_walker.json", glm::vec3(-9.0f + 2.0f * i, 0.0f, 40.0f)));
    crowd.back()->ActivateBehavior(*player_);
  }
  app_.RunSeconds(30.0);
  engine::AudioClips& clips = app_.scene().GetSystem<engine::AudioClips>();
  // Each groan becomes two entries, +1 at its start and -1 at its end. Walked through in order of
  // time, their running sum is the number of groans sounding at that moment.
  std::vector<std::pair<double, int>> edges;
  int groans = 0;
  for (Enemy* zombie : crowd) {
    const engine::AudioSource& voice = *zombie->transform()
                                            .Find("Ragdoll/Chest")
                                            ->gameObject()
                                            .GetComponent<engine::AudioSource>();
    for (const engine::AudioPlay& play : voice.playHistory()) {
      // rfind with position 0 only matches at the very start, so this is a prefix test.
      if (play.clip.rfind("zombie_groan_", 0) != 0) continue;
      ++groans;
      edges.push_back({play.realTime, 1});
      // Pitch changes the playing time: a clip of 2 seconds at pitch 1.25 lasts 1.6. The
      // microsecond taken off keeps a groan that ends just as another begins from being counted as
      // an overlap.
      edges.push_back({play.realTime + clips.Length(play.clip) / play.pitch - 1e-6, -1});
    }
  }
  // Pairs sort by time first and then by change, so at equal times an end comes before a start.
  std::sort(edges.begin(), edges.end());
  int sounding = 0;
  int most = 0;
  // With starts at 0, 1 and 2 and an end at 1.5 the sum goes 1, 2, 1, 2, and the most is 2.
  for (const auto& [time, change] : edges)
    most = std::max(most, sounding += change);
  // Equality checks both sides: a higher value breaks the cap, and a lower one would mean that the
  // crowd never pressed against it.
  EXPECT_EQ(most, FightSounds::kMostGroansAtOnce);
  EXPECT_GE(groans, 10);
}

TEST_F(EnemySoundsTest, EveryPropBreaksWithTheSoundOfItsMaterialAndBlastsOutliveTheirBarrel) {
  struct Case {
    const char* file;
    // Empty for the prop itself, otherwise the path of a child.
    const char* part;  // the object that is hit
    const char* clip;
  };
  const Case cases[] = {
      {"props/box_small.json", "", "wood_break"},
      {"props/box_crate.json", "", "wood_break"},
      {"props/table.json", "", "wood_break"},
      {"props/closet.json", "", "wood_break"},
      {"props/fridge.json", "", "metal_break"},
      {"props/washing_machine.json", "", "metal_break"},
      {"props/washing_machine.json", "Hatch", "glass_break"},
      {"props/television.json", "", "glass_break"},
      {"props/shelter.json", "Post", "wood_break"},
      {"props/barrel.json", "", "barrel_explosion"},
  };
  // Raised by 8 before each placement, so the ten props stand from x = -32 to 40. The barrel comes
  // last, so its blast cannot disturb the counts of the others.
  float x = -40.0f;
  for (const Case& c : cases) {
    engine::GameObject& prop = Place(c.file, glm::vec3(x += 8.0f, 0.0f, 12.0f));
    engine::Transform* part = c.part[0] ? prop.transform().Find(c.part) : &prop.transform();
    ASSERT_NE(part, nullptr) << c.file << " " << c.part;
    // Several props share a clip, so the rise is checked and not the total.
    const int before = Played(c.clip);
    part->gameObject().GetComponent<ObjectGettingDamage>()->TakeDamage(1.0f, {0, 0, 1});
    app_.RunFrame();
    // Exactly one more: the prop breaks at a single hit of 1 and is heard once.
    EXPECT_EQ(Played(c.clip), before + 1) << c.file << " " << c.part;
  }
  // The fridge and the body of the washing machine make two; the case that hits the hatch adds
  // glass and no metal.
  EXPECT_EQ(Played("metal_break"), 3) << "the shelter's tin roof came down with its post";
}

TEST_F(EnemySoundsTest, TheBomberAndTheThrowerGoOffAudiblyWhenTheyDie) {
  AddGround();
  Enemy& bomber = Spawn("zombie_bomber.json", glm::vec3(-2.0f, 0.0f, 12.0f));
  bomber.ActivateBehavior(*player_);
  app_.RunFrame();
  bomber.Kill();
  app_.RunSeconds(1.0);
  EXPECT_EQ(Played("barrel_explosion"), 1) << "the bomb";

  Enemy& thrower = Spawn("zombie_thrower.json", glm::vec3(2.0f, 0.0f, 12.0f));
  thrower.ActivateBehavior(*player_);
  app_.RunFrame();
  thrower.Kill();
  app_.RunSeconds(1.0);
  EXPECT_EQ(Played("barrel_explosion"), 2) << "the wave";
  // The count cannot tell the two blasts apart, as they share a clip, so the wave is looked up in
  // the thrower's own history. Its lower pitch is what sets it apart.
  const engine::AudioSource& body =
      *thrower.transform().Find("Ragdoll/Hips")->gameObject().GetComponent<engine::AudioSource>();
  const auto wave = std::find_if(body.playHistory().begin(), body.playHistory().end(),
                                 [](const auto& play) { return play.clip == "barrel_explosion"; });
  ASSERT_NE(wave, body.playHistory().end());
  EXPECT_LT(wave->pitch, 0.7f) << "a deep wave, not a barrel";
}

// A hundred zombies torn apart in one frame start hundreds of sounds: the mixer keeps its 64
// voices, the oldest effects giving way, the music plays on and nothing clips.
TEST_F(EnemySoundsTest, AHundredZombiesTornApartAtOnceKeepTheMixerWithinItsVoices) {
  // Declared before the recorder, so it is destroyed after it and the folder outlives the file
  // being written.
  testsupport::TempFolder out;
  auto output = engine::AudioFileOutput::Create(out.path() / "run.wav");
  ASSERT_TRUE(output) << output.error();
  output.value()->Attach(app_.scene());
  engine::AudioSource& music =
      app_.scene().CreateObject("Music").AddComponent<engine::AudioSource>();
  music.SetClip("music_level");
  // Looped, so only losing its voice could silence the music. It also starts first, which would
  // make it the first to go if age alone decided.
  music.SetLoop(true);
  music.SetGroup(engine::AudioGroup::Music);
  music.Play();
  AddGround();
  std::vector<Enemy*> horde;
  // A grid of ten by ten, two apart: x from -10 to 8 by column, z from 10 to 28 by row.
  for (int i = 0; i < 100; ++i)
    horde.push_back(&Spawn("zombie_walker.json",
                           glm::vec3(-10.0f + 2.0f * (i % 10), 0.0f, 10.0f + 2.0f * (i / 10))));
  // No frame runs inside this loop, so the blasts fall into the same moment. The bomb damage
  // leaves one hit point and the explosion, flagged as lethal, kills.
  for (Enemy* zombie : horde) {
    zombie->ActivateBehavior(*player_);
    zombie->TakeBombDamage();
    zombie->TakeExplosion(glm::vec3(0.0f, 0.0f, 1.0f), 4.0f, true);
  }
  engine::AudioMixer* mixer = app_.scene().GetSystem<engine::AudioSystem>().mixer();
  ASSERT_NE(mixer, nullptr);
  // Checked after each of the 120 frames, since a peak in the voice count may last only one.
  for (int frame = 0; frame < 120; ++frame) {
    app_.RunFrame();
    ASSERT_TRUE(output.value()->AfterFrame().ok());
    ASSERT_LE(mixer->voiceCount(), engine::AudioMixer::kMaxVoices);
  }
  EXPECT_GE(Played("zombie_death"), 100);
  EXPECT_GE(Played("limb_tear"), 100);
  EXPECT_TRUE(music.isPlaying());
  // The recording has to be closed before it is read back.
  ASSERT_TRUE(output.value()->Close().ok());
  engine::Result<engine::AudioClip> recorded = engine::ReadAudioFile(out.path() / "run.wav");
  ASSERT_TRUE(recorded) << recorded.error();
  float loudest = 0.0f;
  for (float sample : recorded.value().samples)
    loudest = std::max(loudest, std::fabs(sample));
  // Shows that something was recorded at all; a silent file would pass the ceiling check below.
  // The small margin there allows for rounding of the samples.
  EXPECT_GT(loudest, 0.1f);
  EXPECT_LE(loudest, engine::AudioMixer::kLimiterCeiling + 1e-4f);
}

// A variant of the zombie or of a prop with one sound field spoiled is refused at load, naming
// the file and the field.
TEST_F(EnemySoundsTest, ATemplateWithAMissingOrWrongSoundIsRefusedWithTheFileAndField) {
  testsupport::TempFolder folder;
  // Links the shipped folders into a temporary one. The spoiled variants can then name their
  // originals by the usual paths, and nothing is written into the source tree.
  for (const auto& entry : std::filesystem::directory_iterator(kAssets))
    std::filesystem::create_directory_symlink(entry.path(),
                                              folder.path() / entry.path().filename());
  // The index of the first component of `type` on the object at `path` (child names) of the
  // template `file`.
  const auto indexOf = [](const std::string& file, const std::string& path,
                          const std::string& type) {
    std::ifstream in(kAssets / file);
    const nlohmann::json whole = nlohmann::json::parse(in);
    const nlohmann::json* object = &whole["template"];
    // For Ragdoll/Chest the first round takes characters 0 to 6 and moves on to 8, the second
    // takes the rest and ends the loop at 14. An empty path skips the loop and stays at the root
    // object.
    for (size_t at = 0; at < path.size();) {
      const size_t end = std::min(path.find('/', at), path.size());
      const std::string name = path.substr(at, end - at);
      // The range is bound once at the start of the loop, so moving object to a child inside it
      // does not disturb the iteration.
      for (const nlohmann::json& child : (*object)["children"])
        if (child["name"] == name) object = &child;
      at = end + 1;
    }
    // An override names its component by index. Looking the index up by type keeps the cases valid
    // when the components of a shipped file are reordered.
    const nlohmann::json& components = (*object)["components"];
    for (size_t i = 0; i < components.size(); ++i)
      if (components[i]["type"] == type) return static_cast<int>(i);
    ADD_FAILURE() << "no " << type << " at " << path << " of " << file;
    return -1;
  };
  struct Case {
    std::string file;
    std::string path;
    std::string type;
    const char* fields;
    const char* expected;  // in the error, after the file
  };
  const std::string zombie = "enemies/zombie.json";
  const Case cases[] = {
      {zombie, "", "EnemySounds", R"({"_attack": ""})", "_attack: is required but empty"},
      {zombie, "", "EnemySounds", R"({"_hit": "zombie_hiss"})",
       "_hit: no sound clip \"zombie_hiss\""},
      {zombie, "", "EnemySounds", R"({"_groans": []})", "_groans: is required but empty"},
      {zombie, "", "EnemySounds", R"({"_groans": ["zombie_groan_1", ""]})",
       "_groans/1: a groan needs a sound clip"},
      {zombie, "", "EnemySounds", R"({"_groanInterval": [-1, 4]})",
       "_groanInterval: the seconds between groans"},
      {zombie, "", "EnemySounds", R"({"_groanVolume": -0.5})",
       "_groanVolume: the groans' volume cannot"},
      {zombie, "Ragdoll/Chest", "AudioSource", R"({"nearDistance": 50, "farDistance": 10})",
       "farDistance: the far distance 10.000000 is nearer than the near distance 50.000000"},
      {zombie, "Ragdoll/Hips", "AudioSource", R"({"nearDistance": -3})",
       "nearDistance: the near distance must be above zero"},
      {"props/television.json", "", "BreakSound", R"({"_clip": ""})",
       "_clip: a breaking prop needs the sound of its material"},
      {"props/barrel.json", "", "BreakSound", R"({"_clip": "barrel_pop"})",
       "_clip: no sound clip \"barrel_pop\""},
      {"props/fridge.json", "", "BreakSound", R"({"_pitch": -1})",
       "_pitch: the pitch must be above zero"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "bad_" + std::to_string(++n) + ".json";
    // Braced pairs that begin with a string become a JSON object. The extra braces around the
    // override make it the single element of an array.
    nlohmann::json variant = {{"template",
                               {{"instance", c.file},
                                {"name", "Bad"},
                                {"overrides",
                                 {{{"path", c.path},
                                   {"component", indexOf(c.file, c.path, c.type)},
                                   {"fields", nlohmann::json::parse(c.fields)}}}}}}};
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // the store reads it. A new store for each case keeps earlier loads out of it.
    std::ofstream(folder.path() / name) << variant.dump();
    engine::AssetStore store(folder.path());
    engine::Result<engine::GameObject*> loaded = store.Template(name);
    ASSERT_FALSE(loaded) << c.fields;
    // The error must name the variant, such as bad_1.json, and not the shipped template it is an
    // instance of.
    EXPECT_NE(loaded.error().find(name + ": "), std::string::npos) << loaded.error();
    EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << loaded.error();
  }
}

}  // namespace
}  // namespace Game
