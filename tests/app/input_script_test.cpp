/*
 * Follows an input script from text to button click. ParseInputScript turns JSON lines into events
 * ordered by time, and a ScriptPlayer feeds the due ones into a scene while the application runs
 * frames. The player tests add buttons through the UI fixture, step the game time with Play, then
 * read the fixture's click count, the last clicked name and the input state. Error tests match
 * fragments of the messages, so rewording the parser's or the player's errors can fail them.
 */
#include "app/InputScript.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/UiElements.h"
#include "tests/app/ui_fixture.h"

namespace app {
namespace {

TEST(InputScriptTest, ReadsPointerAndTapLinesInTimeOrder) {
  const std::string text =
      "{\"t\": 2, \"type\": \"down\", \"x\": 10, \"y\": 20.5}\n"
      "\n"
      "   \r\n"
      "{\"t\": 2, \"type\": \"move\", \"x\": 30, \"y\": 40}\r\n"
      "{\"t\": 0.25, \"tap\": \"ButtonStartLevel\"}\n"
      "{\"t\": 2, \"type\": \"up\", \"x\": 30, \"y\": 40}";  // no newline at the end
  engine::Result<InputScript> parsed = ParseInputScript(text, "play.jsonl");
  ASSERT_TRUE(parsed) << parsed.error();
  const std::vector<ScriptEvent>& events = parsed.value().events;
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].action, ScriptAction::Tap);
  EXPECT_EQ(events[0].target, "ButtonStartLevel");
  EXPECT_EQ(events[0].time, 0.25);
  EXPECT_EQ(events[0].line, 5);
  // Equal times keep the file's order.
  EXPECT_EQ(events[1].action, ScriptAction::Down);
  EXPECT_EQ(events[1].position, glm::vec2(10.0f, 20.5f));
  EXPECT_EQ(events[1].line, 1);
  EXPECT_EQ(events[2].action, ScriptAction::Move);
  EXPECT_EQ(events[2].line, 4);
  EXPECT_EQ(events[3].action, ScriptAction::Up);
  EXPECT_EQ(events[3].line, 6);
}

TEST(InputScriptTest, MalformedLinesNameTheFileTheLineAndTheField) {
  struct Case {
    std::string line;
    std::string error;
  };
  // Each error is only a fragment of the expected message. A line with neither "type" nor "tap" is
  // reported as missing "type", and a tap line refuses the pointer fields instead of ignoring
  // them.
  const std::vector<Case> cases = {
      {"{\"t\": 1, \"type\": \"down\", \"x\": 1", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {"{\"type\": \"down\", \"x\": 1, \"y\": 2}", "field \"t\": missing"},
      {"{\"t\": \"soon\", \"tap\": \"A\"}", "field \"t\": must be a number"},
      {"{\"t\": -1, \"tap\": \"A\"}", "field \"t\": must be a number of seconds from 0"},
      {"{\"t\": 1}", "field \"type\": missing"},
      {"{\"t\": 1, \"type\": \"press\", \"x\": 1, \"y\": 2}", "field \"type\": must be"},
      {"{\"t\": 1, \"type\": 3, \"x\": 1, \"y\": 2}", "field \"type\": must be"},
      {"{\"t\": 1, \"type\": \"up\", \"y\": 2}", "field \"x\": missing"},
      {"{\"t\": 1, \"type\": \"up\", \"x\": 1, \"y\": \"top\"}", "field \"y\": must be a number"},
      {"{\"t\": 1, \"tap\": \"\"}", "field \"tap\": must be the name"},
      {"{\"t\": 1, \"tap\": 7}", "field \"tap\": must be the name"},
      {"{\"t\": 1, \"tap\": \"A\", \"type\": \"down\"}", "field \"tap\": a line is either"},
      {"{\"t\": 1, \"tap\": \"A\", \"x\": 5}", "field \"x\": a tap aims at"},
      {"{\"t\": 1, \"tap\": \"A\", \"when\": 2}", "field \"when\": unknown field"},
  };
  for (const Case& c : cases) {
    const std::string text = "{\"t\": 0, \"tap\": \"First\"}\n\n" + c.line + "\n";
    engine::Result<InputScript> parsed = ParseInputScript(text, "dir/play.jsonl");
    ASSERT_FALSE(parsed) << c.line << " was accepted";
    // rfind with start position 0 can match only at the very beginning, so this demands the file
    // and line as a prefix, not just somewhere in the message.
    EXPECT_EQ(parsed.error().rfind("dir/play.jsonl:3: ", 0), 0u) << parsed.error();
    EXPECT_NE(parsed.error().find(c.error), std::string::npos)
        << c.line << " gave: " << parsed.error();
  }
}

TEST(InputScriptTest, AMissingFileIsAnErrorNamingIt) {
  engine::Result<InputScript> loaded = LoadInputScript("/nonexistent/graverun/play.jsonl");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().find("/nonexistent/graverun/play.jsonl"), std::string::npos)
      << loaded.error();
}

class ScriptPlayerTest : public testing::UiFixture {
 protected:
  ScriptPlayer Script(const std::string& text) {
    // A gtest ASSERT needs a function returning void, so a bad script is recorded with EXPECT and
    // the test goes on with an empty one.
    engine::Result<InputScript> parsed = ParseInputScript(text, "play.jsonl");
    EXPECT_TRUE(parsed) << parsed.error();
    return ScriptPlayer(parsed ? parsed.value() : InputScript{});
  }
  // Runs frames, playing the script from the input hook, until the game time reaches `until`.
  engine::Status Play(ScriptPlayer& player, double until) {
    // Keeps the first failure: the hook stops feeding once it is set, and the loop below ends
    // after that frame, so later events cannot hide the error.
    engine::Status status;
    app_.SetInputHook([&] {
      if (status.ok()) status = player.Feed(scene());
    });
    // `until` is a point in game time, not a duration. The small tolerance stops a sum of frame
    // times that lands a hair below `until` from costing one extra frame, which would upset the
    // tests that check exact frames.
    while (app_.clock().time() < until - 1e-6 && status.ok())
      app_.RunFrame();
    // The hook holds references to the local status and to the caller's player, so it has to be
    // cleared before this function returns.
    app_.SetInputHook({});
    return status;
  }
};

TEST_F(ScriptPlayerTest, TapsFindElementsByObjectNameAndByComponentType) {
  AddButton("ButtonContinue", {540, 300}, {300, 120});
  engine::Button& marked = AddButton("Marked", {540, 1500}, {300, 120});
  // The object is named "Marked", so the script's "TapMarker" can match only through the type of
  // this component.
  marked.gameObject().AddComponent<testing::TapMarker>();
  ScriptPlayer player = Script(
      "{\"t\": 0.5, \"tap\": \"ButtonContinue\"}\n"
      "{\"t\": 1.0, \"tap\": \"TapMarker\"}\n");

  // Stops one sixtieth of a second short of the first tap, so that the next call shows the click
  // arriving at 0.5 s and no earlier.
  ASSERT_TRUE(Play(player, 0.5 - 1.0 / 60).ok());
  EXPECT_EQ(clicks_, 0) << "nothing fires before its time";
  ASSERT_TRUE(Play(player, 0.5).ok());
  EXPECT_EQ(clicks_, 1) << "the tap fires at the first frame whose game time reaches it";
  EXPECT_EQ(lastClicked_, "ButtonContinue");
  ASSERT_TRUE(Play(player, 1.0).ok());
  EXPECT_EQ(clicks_, 2);
  EXPECT_EQ(lastClicked_, "Marked");
  EXPECT_TRUE(player.finished());
}

TEST_F(ScriptPlayerTest, ATapPrefersTheMatchATapWouldReach) {
  // Two buttons of one name; a full-screen blocker covers the first, as a screen that faded in
  // over an older one.
  AddButton("ButtonContinue", {540, 300}, {300, 120});
  // Taken as centre and size, the blocker spans y from 100 to 900. That covers the first button,
  // at 240 to 360, and leaves the second, at 1540 to 1660, free.
  AddButton("Blocker", {540, 500}, {1080, 800});
  AddButton("ButtonContinue", {540, 1600}, {300, 120});
  ScriptPlayer player = Script("{\"t\": 0, \"tap\": \"ButtonContinue\"}\n");
  ASSERT_TRUE(Play(player, 0.1).ok());
  EXPECT_EQ(clicks_, 1);
  // A tap aimed at the covered button would have clicked "Blocker", so the name matters here as
  // much as the count.
  EXPECT_EQ(lastClicked_, "ButtonContinue");
  // The lookup still returns both buttons, so the covered one was passed over when choosing
  // between matches, not left out of the search.
  EXPECT_EQ(FindActiveElements(scene(), "ButtonContinue").size(), 2u);
}

TEST_F(ScriptPlayerTest, ATapWithNoActiveElementFailsNamingTheFileAndLine) {
  engine::Button& hidden = AddButton("ButtonRestart", {540, 300}, {300, 120});
  // The object exists but is inactive, and the tap must treat it as if it were not there.
  hidden.gameObject().SetActive(false);
  ScriptPlayer player = Script(
      "{\"t\": 0, \"type\": \"move\", \"x\": 1, \"y\": 1}\n"
      "{\"t\": 0.2, \"tap\": \"ButtonRestart\"}\n"
      "{\"t\": 0.3, \"tap\": \"ButtonRestart\"}\n");
  const engine::Status status = Play(player, 1.0);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find("play.jsonl:2: "), std::string::npos) << status.error();
  EXPECT_NE(status.error().find("\"ButtonRestart\""), std::string::npos) << status.error();
  EXPECT_NE(status.error().find("0.20 s"), std::string::npos) << status.error();
  EXPECT_FALSE(player.finished());
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ScriptPlayerTest, PointerLinesDriveThePointerAtTheirPositions) {
  AddButton("Button", {200, 200}, {100, 100});
  ScriptPlayer player = Script(
      "{\"t\": 0.1, \"type\": \"down\", \"x\": 190, \"y\": 210}\n"
      "{\"t\": 0.2, \"type\": \"move\", \"x\": 700, \"y\": 900}\n"
      "{\"t\": 0.3, \"type\": \"up\", \"x\": 200, \"y\": 200}\n");
  // Stopping exactly at each event's time lets the press, the drag and the release be read from
  // the frame that fed them.
  ASSERT_TRUE(Play(player, 0.1).ok());
  EXPECT_TRUE(input().GetMouseButtonDown());
  EXPECT_EQ(input().mousePosition(), glm::vec2(190, 210));
  ASSERT_TRUE(Play(player, 0.2).ok());
  EXPECT_TRUE(input().GetMouseButton());
  EXPECT_EQ(input().mousePosition(), glm::vec2(700, 900));
  ASSERT_TRUE(Play(player, 0.3).ok());
  EXPECT_TRUE(input().GetMouseButtonUp());
  // Dragged off and back: the press and release were both on the button.
  EXPECT_EQ(clicks_, 1);
}

// The script's taps go in as the mouse; a phone's finger goes in as a touch. Both must reach
// the same button handler, on the desktop input and on a phone's.
TEST_F(ScriptPlayerTest, AScriptedTapAndATouchReachTheSameButton) {
  for (const bool mobile : {false, true}) {
    SCOPED_TRACE(mobile ? "phone input" : "desktop input");
    input().SetMobilePlatform(mobile);
    // Both passes share one fixture, so the count starts again for each kind of input.
    clicks_ = 0;
    engine::Button& button = AddButton("Target", {800, 1200}, {200, 200});

    ScriptPlayer player = Script("{\"t\": 0, \"tap\": \"Target\"}\n");
    // The game clock keeps running between passes, so the limit is relative to now. In the second
    // pass the event's time of 0 is already past, and it is simply due at once.
    ASSERT_TRUE(Play(player, app_.clock().time() + 0.05).ok());
    EXPECT_EQ(clicks_, 1) << "scripted tap";

    const glm::vec2 centre = TapPoint(*button.gameObject().GetComponent<engine::RectTransform>());
    input().FeedTouch(0, engine::TouchPhase::Began, centre);
    // Began and Ended go into separate frames, so the button sees a press and then a release.
    app_.RunFrame();
    input().FeedTouch(0, engine::TouchPhase::Ended, centre);
    app_.RunFrame();
    EXPECT_EQ(clicks_, 2) << "touch";
    // The next pass adds another "Target"; leaving this one in place would give its tap two
    // matches.
    scene().Destroy(button.gameObject());
    app_.RunFrame();
  }
}

}  // namespace
}  // namespace app
