/*
 * Checks how plain records and animation curves travel to and from JSON. A filled WeaponStats is
 * written to JSON, stored through SaveFiles, read back and compared field by field; further cases
 * feed RecordFromJson broken input and look for the label and JSON pointer in the error. Curves go
 * through the same RecordFromJson call, with Curve as the shortcut. Messages are compared as text,
 * so rewording one in the codecs breaks these tests.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data_test_support.h"
#include "engine/data/curve_codec.h"
#include "engine/data/record_json.h"
#include "engine/storage/save_file.h"
#include "test_types.h"

namespace engine::datatest {
namespace {

// The values differ from the initialisers in WeaponStats, for instance ammo 30 against 6, so a
// field lost on the way keeps its default and fails the comparison.
WeaponStats SampleStats() {
  WeaponStats stats;
  stats.name = "Rifle";
  stats.ammo = 30;
  stats.fireRate = 9.75f;
  // 0.1 as a double differs from 0.1f, so a codec that passed this field through float would fail
  // the exact comparison.
  stats.spread = 0.1;
  stats.automatic = true;
  stats.small = 7;
  // Needs more than 32 bits, so a codec that narrowed it to int would change the value.
  stats.big = -123456789012LL;
  stats.recoil = {0.25f, -1.0f};
  stats.grid = {4, -2};
  stats.offset = {1, 2, 3};
  stats.tint = {0.1f, 0.2f, 0.3f, 0.4f};
  // Normalised here because the comparison expects a dot product of 1; the raw numbers have a
  // length of about 0.975.
  stats.aim = glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, 0.2f));
  stats.color = Color(0.2f, 0.4f, 0.6f, 0.8f);
  stats.damages = {{12.5f, Faction::Dead, {3, 2, 1}}, {1.0f, Faction::Undead, {}}};
  stats.tags = {"long", "loud"};
  stats.kick.AddKey(0.0f, 0.0f, 0.0f, 4.0f);
  // An infinite tangent marks a hold. JSON has no number for infinity, so the codec writes the
  // word "hold" instead.
  stats.kick.AddKey(0.5f, 1.0f, std::numeric_limits<float>::infinity(), -2.0f);
  return stats;
}

void ExpectSameStats(const WeaponStats& a, const WeaponStats& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.ammo, b.ammo);
  EXPECT_EQ(a.fireRate, b.fireRate);
  EXPECT_EQ(a.spread, b.spread);
  EXPECT_EQ(a.automatic, b.automatic);
  EXPECT_EQ(a.small, b.small);
  EXPECT_EQ(a.big, b.big);
  EXPECT_EQ(a.recoil, b.recoil);
  EXPECT_EQ(a.grid, b.grid);
  EXPECT_EQ(a.offset, b.offset);
  EXPECT_EQ(a.tint, b.tint);
  EXPECT_NEAR(glm::dot(a.aim, b.aim), 1.0f, 1e-6f);  // quaternions are normalised on load
  EXPECT_EQ(a.color, b.color);
  // The sizes must match before the loop, which indexes b by a's count; ASSERT leaves this helper
  // on a mismatch.
  ASSERT_EQ(a.damages.size(), b.damages.size());
  for (size_t i = 0; i < a.damages.size(); ++i) {
    EXPECT_EQ(a.damages[i].amount, b.damages[i].amount);
    EXPECT_EQ(a.damages[i].faction, b.damages[i].faction);
    EXPECT_EQ(a.damages[i].falloff, b.damages[i].falloff);
  }
  EXPECT_EQ(a.tags, b.tags);
  ASSERT_EQ(a.kick.keys().size(), b.kick.keys().size());
  for (size_t i = 0; i < a.kick.keys().size(); ++i) {
    EXPECT_EQ(a.kick.keys()[i].time, b.kick.keys()[i].time);
    EXPECT_EQ(a.kick.keys()[i].value, b.kick.keys()[i].value);
    EXPECT_EQ(a.kick.keys()[i].inTangent, b.kick.keys()[i].inTangent);
    EXPECT_EQ(a.kick.keys()[i].outTangent, b.kick.keys()[i].outTangent);
  }
}

TEST(RecordJson, AWholeRecordRoundTripsThroughTheSaveFiles) {
  TempAssets folder;
  SaveFiles saves(folder.root());
  const WeaponStats original = SampleStats();
  const nlohmann::json stored = RecordToJson(original);
  // Enums are stored by name, so reordering Faction does not change the meaning of a saved file.
  EXPECT_EQ(stored["damages"][0]["faction"], "Dead");
  EXPECT_EQ(stored["kick"]["keys"][1]["inTangent"], "hold");
  ASSERT_TRUE(saves.SaveRecord("Rifle", stored, "data/weapons.json").ok());

  Result<nlohmann::json> reread = saves.LoadRecord("Rifle", "data/weapons.json");
  ASSERT_TRUE(reread.ok()) << reread.error();
  Result<WeaponStats> loaded = RecordFromJson<WeaponStats>(reread.value(), "data/weapons.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  ExpectSameStats(loaded.value(), original);
}

TEST(RecordJson, MissingFieldsKeepDefaultsAndBadOnesNameTheLabelAndPointer) {
  Result<WeaponStats> partial =
      RecordFromJson<WeaponStats>(nlohmann::json{{"ammo", 3}}, "save:Pistol");
  ASSERT_TRUE(partial.ok()) << partial.error();
  EXPECT_EQ(partial.value().ammo, 3);
  EXPECT_EQ(partial.value().name, "unnamed");

  struct Case {
    nlohmann::json json;
    std::string expected;
  };
  // 1e300 fits a double but not a float, whose largest value is about 3.4e38. The last case has no
  // pointer because the root itself is wrong.
  const Case cases[] = {
      {nlohmann::json::parse(R"({"damages": [{"faction": "Ghost"}]})"),
       R"(save:Pistol: /damages/0/faction: unknown value "Ghost")"},
      {nlohmann::json::parse(R"({"ammo": 1.5})"),
       "save:Pistol: /ammo: expected a whole number, found 1.5"},
      {nlohmann::json::parse(R"({"fireRate": 1e300})"),
       "save:Pistol: /fireRate: number out of range"},
      {nlohmann::json::parse(R"({"ammoo": 1})"), R"(save:Pistol: /ammoo: unknown field "ammoo")"},
      {nlohmann::json::parse("[1]"),
       "save:Pistol: expected the fields of WeaponStats as an object"},
  };
  for (const Case& c : cases) {
    Result<WeaponStats> loaded = RecordFromJson<WeaponStats>(c.json, "save:Pistol");
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << loaded.error();
  }
}

struct Holder {
  ENGINE_TYPE(Holder) { type.Field("mover", &Holder::mover).Field("event", &Holder::event); }
  Ref<Mover> mover;
  BoundEvent event;
};
ENGINE_REGISTER(Holder)

TEST(RecordJson, ReferencesInASavedRecordAreRefused) {
  // Null is accepted since it means an empty link, which needs no object to point at.
  EXPECT_TRUE(RecordFromJson<Holder>(nlohmann::json{{"mover", nullptr}}, "h").ok());
  // What RecordToJson writes for references and events reads back as empty ones.
  Result<Holder> stored = RecordFromJson<Holder>(RecordToJson(Holder{}), "h");
  EXPECT_TRUE(stored.ok()) << stored.error();
  Result<Holder> byPath =
      RecordFromJson<Holder>(nlohmann::json::parse(R"({"mover": {"path": "A"}})"), "h");
  ASSERT_FALSE(byPath.ok());
  EXPECT_EQ(byPath.error(), "h: /mover/path: a saved record cannot hold references");
  Result<Holder> byAsset =
      RecordFromJson<Holder>(nlohmann::json::parse(R"({"mover": {"asset": "a.json"}})"), "h");
  ASSERT_FALSE(byAsset.ok());
  EXPECT_EQ(byAsset.error(), "h: /mover/asset: a saved record cannot hold references");
  Result<Holder> event = RecordFromJson<Holder>(
      nlohmann::json::parse(
          R"({"event": [{"target": "", "component": "Mover", "operation": "Boost"}]})"),
      "h");
  ASSERT_FALSE(event.ok());
  EXPECT_EQ(event.error(), "h: /event/0/target: a saved record cannot hold references");
}

// Uses EXPECT because ASSERT works only in functions returning void; on failure the caller gets an
// empty curve.
AnimationCurve Curve(const char* text) {
  Result<AnimationCurve> curve = RecordFromJson<AnimationCurve>(nlohmann::json::parse(text), "c");
  EXPECT_TRUE(curve.ok()) << curve.error();
  return curve.value_or(AnimationCurve());
}

TEST(CurveCodec, KeysWithoutTangentsGiveStraightSegments) {
  // The keys come out of time order and are sorted to 0, 1, 3. The slopes are then (2 - 0) / (1 -
  // 0) = 2 and (0 - 2) / (3 - 1) = -1, and the middle key takes one on either side.
  const AnimationCurve pairs = Curve("[[3, 0], [0, 0], [1, 2]]");
  ASSERT_EQ(pairs.keys().size(), 3u);
  EXPECT_EQ(pairs.keys()[1].inTangent, 2.0f);
  EXPECT_EQ(pairs.keys()[1].outTangent, -1.0f);
  EXPECT_EQ(pairs.keys()[0].inTangent, 2.0f);  // the ends take their segment's slope
  EXPECT_EQ(pairs.keys()[2].outTangent, -1.0f);
  EXPECT_NEAR(pairs.Evaluate(0.5f), 1.0f, 1e-5f);
  EXPECT_NEAR(pairs.Evaluate(2.0f), 1.0f, 1e-5f);

  // A lone key has no segment to take a slope from, so its outgoing tangent is 0 and the curve is
  // 7 even before time 2.
  const AnimationCurve one = Curve(R"({"keys": [{"time": 2, "value": 7}]})");
  EXPECT_EQ(one.Evaluate(0.0f), 7.0f);
  EXPECT_EQ(one.keys()[0].outTangent, 0.0f);
  EXPECT_TRUE(Curve("[]").keys().empty());
}

TEST(CurveCodec, AuthoredTangentsAndHoldsAreKept) {
  const AnimationCurve ease = Curve(
      R"({"keys": [{"time": 0, "value": 0, "outTangent": 0}, {"time": 1, "value": 1, "inTangent": 0}]})");
  // With both tangents 0 the segment is 3t^2 - 2t^3, which at 0.25 gives 0.1875 - 0.03125 =
  // 0.15625; a straight one would give 0.25.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f);
  EXPECT_EQ(ease.keys()[0].inTangent, 1.0f);  // not authored: the segment's slope

  const AnimationCurve held = Curve(R"([{"time": 0, "value": 1, "outTangent": "hold"}, [1, 5]])");
  // A hold keeps the first key's value through the segment and jumps to 5 exactly at the next key.
  EXPECT_EQ(held.Evaluate(0.9f), 1.0f);
  EXPECT_EQ(held.Evaluate(1.0f), 5.0f);
}

TEST(CurveCodec, BadCurvesNameThePointer) {
  // The pointers reach into the short form too: /0/1 is the value of the first pair. Two keys at
  // one time are refused, as the slope between them would divide by zero.
  const std::pair<const char*, const char*> cases[] = {
      {"[[0]]", "c: /0: expected a key [time, value] or {\"time\", \"value\"}, found a list of 1"},
      {R"({"keys": [], "loop": true})", "c: /loop: unknown member \"loop\" of a curve"},
      {R"({"points": []})", "c: /points: unknown member \"points\""},
      {R"({})", "c: a curve needs \"keys\""},
      {R"([{"time": 0}])", "c: /0: a key needs \"value\""},
      {R"([{"time": 0, "value": 1, "inTangent": "steep"}])",
       "c: /0/inTangent: expected a slope or \"hold\", found a string"},
      {R"([[0, 1], [0, 2]])", "c: /1: two keys at time 0"},
      {R"("linear")", "c: expected a curve {\"keys\": [...]} or a list of keys, found a string"},
      {R"([[0, 1e300]])", "c: /0/1: number out of range"},
  };
  for (const auto& [text, expected] : cases) {
    Result<AnimationCurve> curve = RecordFromJson<AnimationCurve>(nlohmann::json::parse(text), "c");
    ASSERT_FALSE(curve.ok()) << text;
    EXPECT_NE(curve.error().find(expected), std::string::npos) << curve.error();
  }
}

}  // namespace
}  // namespace engine::datatest
