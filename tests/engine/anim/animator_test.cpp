/*
 * Checks the animator as a state machine running in a small application: conditions, triggers,
 * exit times, playback speed, clip events, poses and the reports on bad data. A test fills a
 * controller with parameters, states and transitions, attaches an animator to it and runs frames
 * of 1/8 s. Clips mostly last 1 s, so a frame is usually 0.125 of a pass. The controller has to be
 * filled before the animator is attached, because attaching binds it and enters the starting state
 * at once. A state entered by a transition stands at its start at the end of that frame and moves
 * from the next one on.
 */
#include "engine/anim/animator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator_controller.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/engine/anim/test_support.h"

namespace engine::testing {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

// Records the animation events it receives as "<operation>[:<argument>]@<frame>".
class EventProbe : public Component {
  // These names are what the operation of an event is matched against. The parameter type of the
  // method decides which argument of the event it receives, and a bool is made from the int
  // argument.
  ENGINE_TYPE(EventProbe) {
    type.Operation("Step", &EventProbe::Step)
        .Operation("Count", &EventProbe::Count)
        .Operation("Scale", &EventProbe::Scale)
        .Operation("Say", &EventProbe::Say)
        .Operation("Flag", &EventProbe::Flag);
  }
  void Step() { Note("Step"); }
  void Count(int value) { Note("Count:" + std::to_string(value)); }
  void Scale(float value) { Note("Scale:" + std::to_string(value)); }
  void Say(std::string text) { Note("Say:" + text); }
  void Flag(bool value) { Note(value ? "Flag:true" : "Flag:false"); }

  std::vector<std::string> calls;
  // Runs inside the delivery of a "Step" event, which lets a test change the animator while its
  // events are still being handed out.
  std::function<void()> onStep;

 private:
  void Note(const std::string& call) {
    // Recorded before the hook runs, so the list keeps the order of delivery even if the hook
    // changes the state. The first frame of a test counts as 1.
    calls.push_back(call + "@" + std::to_string(clock().frameCount()));
    if (call == "Step" && onStep) onStep();
  }
};
ENGINE_REGISTER(EventProbe)

AnimatorState State(std::string name, float length = 1.0f, bool loop = true) {
  AnimatorState state;
  // Copied here because the next line moves the name away; the other way round the state could end
  // up without one.
  state.name = name;
  state.clip.name = std::move(name);
  state.clip.length = length;
  state.clip.loop = loop;
  return state;
}

AnimatorTransition Transition(std::string from, std::string to,
                              std::vector<AnimatorCondition> conditions = {}) {
  // Exit time and duration stay at their defaults. Such a transition waits for its conditions
  // alone and switches without a blend.
  AnimatorTransition transition;
  transition.from = std::move(from);
  transition.to = std::move(to);
  transition.conditions = std::move(conditions);
  return transition;
}

AnimatorTransition FromAnyState(std::string to, std::vector<AnimatorCondition> conditions) {
  AnimatorTransition transition = Transition("", std::move(to), std::move(conditions));
  // The flag, not the empty source name, makes the transition apply to all states.
  transition.fromAnyState = true;
  return transition;
}

AnimatorParameter Parameter(std::string name, Type type) {
  AnimatorParameter parameter;
  parameter.name = std::move(name);
  parameter.type = type;
  return parameter;
}

AnimationEvent Event(float time, std::string operation) {
  AnimationEvent event;
  event.time = time;
  event.operation = std::move(operation);
  return event;
}

class AnimatorTest : public ::testing::Test {
 protected:
  Animator& Attach() {
    Animator& animator = object.AddComponent<Animator>();
    // The starting state and the parameter defaults can be read right after this call, before a
    // frame has run.
    animator.SetController(&controller);
    return animator;
  }
  void Frames(int count) { app.RunFrames(count); }

  // The animators point at this object. Declared before the application, it is destroyed after the
  // scene that holds them.
  AnimatorController controller;
  Application app{std::make_unique<FixedTimeSource>(kFrame)};
  GameObject& object = app.scene().CreateObject("Zombie");
};

// ---- Conditions ------------------------------------------------------------------------------

struct ConditionCase {
  const char* label;
  Type type;
  Mode mode;
  float threshold;
  std::function<void(Animator&)> set;
  // Whether the transition from A to B is expected once set has run.
  bool leaves;
};

TEST_F(AnimatorTest, EachConditionModeTestsItsParameter) {
  const std::vector<ConditionCase> cases = {
      {"float above", Type::Float, Mode::Greater, 0.5f, [](Animator& a) { a.SetFloat("p", 0.6f); },
       true},
      {"float at threshold", Type::Float, Mode::Greater, 0.5f,
       [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
      {"float below", Type::Float, Mode::Less, 0.5f, [](Animator& a) { a.SetFloat("p", 0.4f); },
       true},
      {"float not below", Type::Float, Mode::Less, 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); },
       false},
      {"int equal", Type::Int, Mode::Equals, 2.0f, [](Animator& a) { a.SetInt("p", 2); }, true},
      {"int not equal", Type::Int, Mode::Equals, 2.0f, [](Animator& a) { a.SetInt("p", 3); },
       false},
      {"int differs", Type::Int, Mode::NotEquals, 2.0f, [](Animator& a) { a.SetInt("p", 3); },
       true},
      {"int same", Type::Int, Mode::NotEquals, 2.0f, [](Animator& a) { a.SetInt("p", 2); }, false},
      {"int above", Type::Int, Mode::Greater, 2.0f, [](Animator& a) { a.SetInt("p", 3); }, true},
      {"int at", Type::Int, Mode::Greater, 2.0f, [](Animator& a) { a.SetInt("p", 2); }, false},
      {"int below", Type::Int, Mode::Less, 2.0f, [](Animator& a) { a.SetInt("p", 1); }, true},
      {"bool on", Type::Bool, Mode::True, 0.0f, [](Animator& a) { a.SetBool("p", true); }, true},
      {"bool off for True", Type::Bool, Mode::True, 0.0f,
       [](Animator& a) { a.SetBool("p", false); }, false},
      {"bool off", Type::Bool, Mode::False, 0.0f, [](Animator& a) { a.SetBool("p", false); }, true},
      {"bool on for False", Type::Bool, Mode::False, 0.0f,
       [](Animator& a) { a.SetBool("p", true); }, false},
      {"trigger set", Type::Trigger, Mode::Trigger, 0.0f, [](Animator& a) { a.SetTrigger("p"); },
       true},
      {"trigger set and reset", Type::Trigger, Mode::Trigger, 0.0f,
       [](Animator& a) {
         a.SetTrigger("p");
         a.ResetTrigger("p");
       },
       false},
  };
  for (const ConditionCase& test : cases) {
    AnimatorController machine;
    machine.parameters = {Parameter("p", test.type)};
    // Start from a value no case leaves on, then let the case set its own.
    if (test.type == Type::Bool) machine.parameters[0].defaultBool = test.mode == Mode::False;
    // 0 fails both "equals 2" and "above 2", but it would satisfy "differs from 2", so that mode
    // starts at 2.
    if (test.type == Type::Int)
      machine.parameters[0].defaultInt = test.mode == Mode::NotEquals ? 2 : 0;
    // Has to follow the line above, which sets 0, and 0 is already below the threshold of 2.
    // Starting from 5 keeps the animator in A.
    if (test.type == Type::Int && test.mode == Mode::Less) machine.parameters[0].defaultInt = 5;
    if (test.type == Type::Float && test.mode == Mode::Less)
      machine.parameters[0].defaultFloat = 1.0f;
    machine.states = {State("A"), State("B")};
    machine.transitions = {Transition("A", "B", {{"p", test.mode, test.threshold}})};
    Animator& animator = app.scene().CreateObject(test.label).AddComponent<Animator>();
    animator.SetController(&machine);
    Frames(1);
    // Without this check, a case that left A by itself would pass as if its condition had been
    // met.
    ASSERT_TRUE(animator.IsInState("A")) << test.label << ": left before the parameter was set";
    test.set(animator);
    Frames(1);
    EXPECT_EQ(animator.IsInState("B"), test.leaves) << test.label;
    // The animator points at machine, which goes away at the end of this round, so its object is
    // destroyed and a frame is run before that.
    app.scene().Destroy(animator.gameObject());
    Frames(1);
  }
}

TEST_F(AnimatorTest, EveryConditionOfATransitionMustHold) {
  controller.parameters = {Parameter("IsWalk", Type::Bool), Parameter("Speed", Type::Float)};
  controller.states = {State("Idle"), State("Run")};
  controller.transitions = {
      Transition("Idle", "Run", {{"IsWalk", Mode::True, 0.0f}, {"Speed", Mode::Greater, 2.0f}})};
  Animator& animator = Attach();
  animator.SetBool("IsWalk", true);
  // The walking condition holds, but Speed has not been set above 2, so one true condition is not
  // enough.
  Frames(2);
  EXPECT_TRUE(animator.IsInState("Idle"));
  animator.SetFloat("Speed", 3.0f);
  Frames(1);
  EXPECT_TRUE(animator.IsInState("Run"));
  EXPECT_EQ(animator.GetCurrentStateName(), "Run");
}

// ---- Any state, triggers ---------------------------------------------------------------------

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndDoNotRestartTheirOwnState) {
  controller.parameters = {Parameter("IsDeath", Type::Bool), Parameter("IsWalk", Type::Bool)};
  controller.states = {State("Idle"), State("Walk"), State("Death", 1.0f, false)};
  // The ordinary transition is listed first and its condition holds as well, so the order in the
  // list does not explain why Death wins.
  controller.transitions = {Transition("Idle", "Walk", {{"IsWalk", Mode::True, 0.0f}}),
                            FromAnyState("Death", {{"IsDeath", Mode::True, 0.0f}})};
  Animator& animator = Attach();
  animator.SetBool("IsWalk", true);
  animator.SetBool("IsDeath", true);
  Frames(1);
  EXPECT_TRUE(animator.IsInState("Death"));
  Frames(3);
  // Still true every frame, but the state it leads to is current: no restart.
  EXPECT_TRUE(animator.IsInState("Death"));
  // The first frame enters Death at 0 and the three after it add 3/8. A restart in each frame
  // would hold the time at 0.
  EXPECT_DOUBLE_EQ(animator.normalizedTime(), 3 * kFrame);
}

TEST_F(AnimatorTest, AnAnyStateTriggerMayRestartItsStateWhenAllowed) {
  controller.parameters = {Parameter("Hit", Type::Trigger)};
  controller.states = {State("Idle"), State("Hit", 1.0f, false)};
  AnimatorTransition hit = FromAnyState("Hit", {{"Hit", Mode::Trigger, 0.0f}});
  // Lets the transition lead to the state that is already playing. The trigger is used up when it
  // is taken, so this does not restart the state frame after frame.
  hit.canTransitionToSelf = true;
  controller.transitions = {hit};
  Animator& animator = Attach();
  animator.SetTrigger("Hit");
  Frames(3);
  EXPECT_TRUE(animator.IsInState("Hit"));
  // One frame enters the state at 0 and two more play it to 0.25. The next trigger puts it back to
  // 0.
  EXPECT_DOUBLE_EQ(animator.normalizedTime(), 2 * kFrame);
  animator.SetTrigger("Hit");
  Frames(1);
  EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.0);
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTakesItAndOnlyThen) {
  controller.parameters = {Parameter("Fire", Type::Trigger), Parameter("Aim", Type::Bool)};
  controller.states = {State("Walk"), State("Aim"), State("Fire", 1.0f, false)};
  controller.transitions = {Transition("Walk", "Aim", {{"Aim", Mode::True, 0.0f}}),
                            Transition("Aim", "Fire", {{"Fire", Mode::Trigger, 0.0f}}),
                            Transition("Fire", "Aim", {{"Fire", Mode::Trigger, 0.0f}})};
  Animator& animator = Attach();
  // Walking has no use for the trigger: it waits.
  animator.SetTrigger("Fire");
  Frames(3);
  EXPECT_TRUE(animator.IsInState("Walk"));
  EXPECT_TRUE(animator.GetTrigger("Fire"));
  animator.SetBool("Aim", true);
  // The trigger is already set when Aim is entered, yet Fire follows a frame later: a single
  // transition is taken in a frame.
  Frames(1);
  EXPECT_TRUE(animator.IsInState("Aim"));
  Frames(1);
  EXPECT_TRUE(animator.IsInState("Fire"));
  EXPECT_FALSE(animator.GetTrigger("Fire"));
  // Consumed once: Fire -> Aim, which tests it too, is not taken.
  Frames(4);
  EXPECT_TRUE(animator.IsInState("Fire"));
}

// ---- Exit time -------------------------------------------------------------------------------

TEST_F(AnimatorTest, ExitTimeWithoutConditionsLeavesWhenThePlaybackPassesIt) {
  controller.states = {State("Hit", 1.0f, false), State("Idle")};
  AnimatorTransition back = Transition("Hit", "Idle");
  back.hasExitTime = true;
  // Counted in passes. Five frames reach 0.625 and stay, and the sixth lands on 0.75 exactly,
  // which counts as passing it.
  back.exitTime = 0.75f;
  controller.transitions = {back};
  Animator& animator = Attach();
  for (int frame = 1; frame <= 5; ++frame) {
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Hit")) << "frame " << frame;
  }
  Frames(1);  // 6 frames of 1/8 s reach 0.75
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, ExitTimeWithAConditionIsMetOncePerPassOfALoop) {
  controller.parameters = {Parameter("Go", Type::Bool)};
  controller.states = {State("Loop"), State("Next")};
  AnimatorTransition next = Transition("Loop", "Next", {{"Go", Mode::True, 0.0f}});
  next.hasExitTime = true;
  next.exitTime = 0.5f;
  controller.transitions = {next};
  Animator& animator = Attach();
  Frames(5);  // 0.625: past the first chance at 0.5 with the condition false
  // The condition now holds at 0.625, but the exit time has been passed. Being beyond it is not
  // enough; a step has to cross it, so the next chance is at 1.5.
  animator.SetBool("Go", true);
  for (int frame = 6; frame < 12; ++frame) {
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Loop")) << "frame " << frame;
  }
  Frames(1);  // 1.5: the second pass reaches the exit time
  EXPECT_TRUE(animator.IsInState("Next"));
}

TEST_F(AnimatorTest, AnExitTimeBeyondOnePassIsMetOnlyOnce) {
  controller.parameters = {Parameter("Go", Type::Bool)};
  controller.states = {State("Loop"), State("Next")};
  AnimatorTransition next = Transition("Loop", "Next", {{"Go", Mode::True, 0.0f}});
  next.hasExitTime = true;
  next.exitTime = 1.5f;
  controller.transitions = {next};
  Animator& animator = Attach();
  // 13 frames reach 1.625. The 24 that follow cross 2.5, 3.5 and 4.5, and none of these counts as
  // another chance.
  Frames(13);  // past 1.5 with the condition false
  animator.SetBool("Go", true);
  Frames(24);
  EXPECT_TRUE(animator.IsInState("Loop"));
}

// ---- Speed, time, Play -----------------------------------------------------------------------

TEST_F(AnimatorTest, StateSpeedTimesItsParameterStretchesTheClip) {
  // A reload clip of 1 s at "SpeedAnimReload" 0.5 lasts 2 s.
  controller.parameters = {Parameter("SpeedAnimReload", Type::Float)};
  // The state speed is multiplied by this parameter, so 1 is normal speed. The value set after
  // attaching is the one used in playback.
  controller.parameters[0].defaultFloat = 1.0f;
  controller.states = {State("Reload", 1.0f, false), State("Idle")};
  controller.states[0].speedParameter = "SpeedAnimReload";
  AnimatorTransition done = Transition("Reload", "Idle");
  // No exit time is given, and the default lies at the end of the pass.
  done.hasExitTime = true;
  controller.transitions = {done};
  Animator& animator = Attach();
  animator.SetFloat("SpeedAnimReload", 0.5f);
  Frames(15);
  EXPECT_TRUE(animator.IsInState("Reload"));
  // 15 frames at half speed give 0.9375 of a pass; the sixteenth completes it.
  EXPECT_DOUBLE_EQ(animator.normalizedTime(), 15 * kFrame * 0.5);
  Frames(1);
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, UpdateModeChoosesGameOrRealTime) {
  controller.states = {State("Idle")};
  Animator& scaled = Attach();
  Animator& unscaled = app.scene().CreateObject("Menu").AddComponent<Animator>();
  // Both animators share the controller but keep their own time, so one can stand still while the
  // other plays.
  unscaled.SetController(&controller);
  unscaled.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  app.clock().SetTimeScale(0.0f);
  Frames(4);
  EXPECT_DOUBLE_EQ(scaled.normalizedTime(), 0.0);
  EXPECT_DOUBLE_EQ(unscaled.normalizedTime(), 4 * kFrame);
  app.clock().SetTimeScale(0.5f);
  // Time scale and animator speed multiply: 0.5 times 2 is normal speed, so four frames add half a
  // pass.
  scaled.SetSpeed(2.0f);
  Frames(4);
  EXPECT_DOUBLE_EQ(scaled.normalizedTime(), 4 * kFrame);
}

TEST_F(AnimatorTest, PlayJumpsWithoutBlendAndADisabledAnimatorHolds) {
  controller.states = {State("Idle"), State("Death", 2.0f, false)};
  Animator& animator = Attach();
  Frames(2);
  animator.Play("Death", 0.25f);
  // Play acts at once, without a frame in between, and its second argument is a fraction of the
  // clip.
  EXPECT_TRUE(animator.IsInState("Death"));
  EXPECT_FALSE(animator.IsInTransition());
  Frames(2);
  // The clip lasts 2 s, so a frame is 0.0625 of a pass: two frames lead from 0.25 to 0.375.
  EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.25 + 2 * kFrame / 2.0);
  animator.SetEnabled(false);
  Frames(3);
  EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.25 + 2 * kFrame / 2.0);
  animator.SetEnabled(true);
  // Enabling goes on from the held position and does not start the state again: this frame leads
  // to 0.4375.
  Frames(1);
  EXPECT_TRUE(animator.IsInState("Death"));
  EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.25 + 3 * kFrame / 2.0);
}

TEST_F(AnimatorTest, CycleOffsetParameterPicksWhereAStateStarts) {
  controller.parameters = {Parameter("CycleOffset", Type::Float), Parameter("Go", Type::Bool)};
  controller.states = {State("Idle"), State("Walk")};
  controller.states[1].cycleOffsetParameter = "CycleOffset";
  controller.transitions = {Transition("Idle", "Walk", {{"Go", Mode::True, 0.0f}})};
  Animator& animator = Attach();
  animator.SetFloat("CycleOffset", 0.375f);
  animator.SetBool("Go", true);
  Frames(1);
  EXPECT_TRUE(animator.IsInState("Walk"));
  // The parameter gives the position at which the state is entered. The entering frame adds no
  // time, so the value is exactly the offset.
  EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.375);
}

// ---- Clip events -----------------------------------------------------------------------------

TEST_F(AnimatorTest, ClipEventsFireOnTheFrameThatPassesThemInEveryLoop) {
  AnimatorState walk = State("Walk");
  // The event at 0.3 s lies between frame 2 at 0.25 and frame 3 at 0.375; a pass later it lies
  // between frames 10 and 11.
  walk.clip.events = {Event(0.0f, "Count"), Event(0.3f, "Step"), Event(1.0f, "Scale")};
  walk.clip.events[0].intArg = 7;
  walk.clip.events[2].floatArg = 0.5f;
  controller.states = {walk};
  EventProbe& probe = object.AddComponent<EventProbe>();
  Attach();
  Frames(11);
  // Frame 1 covers (0, 0.125] and the start instant; frame 8 ends the first pass at 1.0, where
  // the end event of pass one and the start event of pass two both sit.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Count:7@1", "Step@3", "Scale:0.500000@8",
                                                   "Count:7@8", "Step@11"}));
}

TEST_F(AnimatorTest, AFrameThatStepsOverSeveralPassesFiresEachEventOncePerPass) {
  AnimatorState spin = State("Spin");
  spin.clip.events = {Event(0.3f, "Step")};
  controller.states = {spin};
  EventProbe& probe = object.AddComponent<EventProbe>();
  Animator& animator = Attach();
  animator.SetSpeed(20.0f);  // one frame plays 2.5 passes
  Frames(1);
  // From 0 to 2.5 the event is met at 0.3, 1.3 and 2.3, all delivered in the same frame.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Step@1", "Step@1", "Step@1"}));
  Frames(1);  // 2.5 .. 5.0 passes 3.3 and 4.3
  EXPECT_EQ(probe.calls.size(), 5u);
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopFiresItsEventsOnce) {
  AnimatorState attack = State("Attack", 0.5f, false);
  attack.clip.events = {Event(0.25f, "Step"), Event(0.5f, "Say")};
  attack.clip.events[1].stringArg = "bite";
  controller.states = {attack};
  EventProbe& probe = object.AddComponent<EventProbe>();
  Attach();
  // Far more frames than the clip needs: it ends at frame 4, and the 16 that follow must not
  // repeat the end event.
  Frames(20);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Step@2", "Say:bite@4"}));
}

TEST_F(AnimatorTest, EventsReachEveryComponentWithTheOperationAndAMissingOneIsReportedOnce) {
  AnimatorState idle = State("Idle");
  idle.clip.events = {Event(0.5f, "Flag"), Event(0.5f, "Vanish")};
  // The receiving method takes a bool, and the non-zero int argument arrives as true.
  idle.clip.events[0].intArg = 1;
  controller.states = {idle};
  EventProbe& first = object.AddComponent<EventProbe>();
  EventProbe& second = object.AddComponent<EventProbe>();
  Attach();
  // Created after attaching, so that it holds what playback reports and not what binding does.
  WarningCapture log;
  // Two full passes, so the event without a receiver comes up twice but is reported once.
  Frames(16);
  EXPECT_EQ(first.calls, (std::vector<std::string>{"Flag:true@4", "Flag:true@12"}));
  EXPECT_EQ(second.calls, first.calls);
  EXPECT_EQ(log.Count("\"Vanish\""), 1);
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateEndsTheStepOfTheOldOne) {
  AnimatorState attack = State("Attack");
  attack.clip.events = {Event(0.25f, "Step"), Event(0.25f, "Count")};
  controller.states = {State("Idle"), attack};
  EventProbe& probe = object.AddComponent<EventProbe>();
  Animator& animator = Attach();
  // The hook plays another state in the middle of the delivery. The "Count" event at the same time
  // belongs to the state just left and is dropped.
  probe.onStep = [&animator] { animator.Play("Idle"); };
  // The first state in the list is the starting one, so Attack has to be played explicitly.
  animator.Play("Attack");
  Frames(2);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Step@2"}));
  EXPECT_TRUE(animator.IsInState("Idle"));
}

// ---- Poses -----------------------------------------------------------------------------------

class AnimatorPoseTest : public AnimatorTest {
 protected:
  void SetUp() override {
    // The scene owns these objects. The chain below the animated object gives the path "Body/Arm"
    // that the curves use.
    body = &app.scene().CreateObject("Body", &object.transform()).transform();
    arm = &app.scene().CreateObject("Arm", body).transform();
    // Set before the animator is attached. This is the rest pose that the crossfade test expects
    // back when no clip keys the arm.
    arm->SetLocalPosition({1.0f, 0.0f, 0.0f});
  }
  static ChildCurve ArmRaise() {
    ChildCurve curve;
    // Counted from the object that carries the animator, whose own name is not part of the path.
    curve.path = "Body/Arm";
    curve.position = {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 2.0f, 0.0f}}};
    curve.rotation = {{0.0f, glm::quat(1, 0, 0, 0)},
                      {1.0f, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))}};
    return curve;
  }
  Transform* body = nullptr;
  Transform* arm = nullptr;
};

TEST_F(AnimatorPoseTest, KeyedChildrenFollowTheClip) {
  AnimatorState raise = State("Raise", 1.0f, false);
  raise.clip.curves = {ArmRaise()};
  controller.states = {raise};
  Attach();
  Frames(4);
  // Four frames are half of the clip: half of the rise by 2 and half of the turn by 90 degrees.
  EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-6f);
  const glm::vec3 facing = arm->localRotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::degrees(std::atan2(facing.x, facing.z)), 45.0f, 1e-3f);
  Frames(8);  // past the end of a clip that does not loop: the last key holds
  EXPECT_NEAR(arm->localPosition().y, 2.0f, 1e-6f);
}

TEST_F(AnimatorPoseTest, ACrossfadeBlendsOverItsDurationAndUnkeyedObjectsReturnToRest) {
  controller.parameters = {Parameter("Raise", Type::Bool)};
  ChildCurve up;
  up.path = "Body/Arm";
  // A single key gives the same position at all times, so the values read during the fade show the
  // blend weight alone.
  up.position = {{0.0f, {0.0f, 10.0f, 0.0f}}};
  AnimatorState raised = State("Raised");
  raised.clip.curves = {up};
  controller.states = {State("Rest"), raised};
  AnimatorTransition go = Transition("Rest", "Raised", {{"Raise", Mode::True, 0.0f}});
  go.duration = 0.5f;
  // Has no duration, so the way back is complete on the frame that takes it.
  AnimatorTransition back = Transition("Raised", "Rest", {{"Raise", Mode::False, 0.0f}});
  controller.transitions = {go, back};
  Animator& animator = Attach();
  Frames(1);
  EXPECT_EQ(arm->localPosition(), glm::vec3(1.0f, 0.0f, 0.0f));  // Rest keys nothing: rest pose
  animator.SetBool("Raise", true);
  Frames(1);
  // During a fade the target already counts as the current state.
  EXPECT_TRUE(animator.IsInState("Raised"));
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_NEAR(arm->localPosition().y, 0.0f, 1e-6f);
  Frames(2);
  // Two frames are 0.25 s of the 0.5 s fade, so both poses weigh half: y is half of 10 and x is
  // half of the rest position's 1.
  EXPECT_NEAR(arm->localPosition().y, 5.0f, 1e-5f);
  EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-6f);
  Frames(2);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_EQ(arm->localPosition(), glm::vec3(0.0f, 10.0f, 0.0f));
  animator.SetBool("Raise", false);
  Frames(1);
  EXPECT_EQ(arm->localPosition(), glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(AnimatorPoseTest, AnObjectThatLeftTheHierarchyIsNoLongerAnimated) {
  AnimatorState raise = State("Raise");
  raise.clip.curves = {ArmRaise()};
  controller.states = {raise};
  Attach();
  Frames(2);
  arm->SetParent(nullptr);
  // Read after the change of parent, which may itself alter the local position. The clip loops, so
  // an arm still animated would move in the next two frames.
  const glm::vec3 thrown = arm->localPosition();
  Frames(2);
  EXPECT_EQ(arm->localPosition(), thrown);
}

// ---- Parameters, reports, authoring ----------------------------------------------------------

TEST_F(AnimatorTest, UnknownNamesAndWrongTypesWarnOncePerName) {
  controller.parameters = {Parameter("IsWalk", Type::Bool)};
  controller.states = {State("Idle")};
  Animator& animator = Attach();
  WarningCapture log;
  animator.SetBool("IsWlak", true);
  animator.SetBool("IsWlak", true);
  // A wrong type is reported like an unknown name, once for the name, and the value is not
  // converted: the Bool still reads false below.
  animator.SetFloat("IsWalk", 1.0f);
  animator.SetFloat("IsWalk", 2.0f);
  animator.Play("Flying");
  animator.Play("Flying");
  // Six calls with three different mistakes. Counted before the reads below, so those cannot
  // affect it.
  EXPECT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.Count("\"IsWlak\""), 1);
  EXPECT_EQ(log.Count("\"IsWalk\" is a Bool, not a Float"), 1);
  EXPECT_EQ(log.Count("\"Flying\""), 1);
  EXPECT_FALSE(animator.GetBool("IsWlak"));
  EXPECT_FALSE(animator.GetBool("IsWalk"));
  // Playing an unknown state leaves the current one running.
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndReadSoBeforeBinding) {
  controller.parameters = {Parameter("Health", Type::Int), Parameter("Speed", Type::Float)};
  controller.parameters[0].defaultInt = 3;
  controller.parameters[1].defaultFloat = 1.5f;
  controller.states = {State("Idle")};
  Animator& animator = Attach();
  EXPECT_EQ(animator.GetInt("Health"), 3);
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.5f);
  EXPECT_TRUE(animator.HasParameter("Speed"));
  EXPECT_FALSE(animator.HasParameter("Mana"));

  // An inactive copy has not bound yet; it reads what binding will start from.
  object.SetActive(false);
  GameObject& copy = app.scene().Instantiate(object);
  Animator& sleeping = *copy.GetComponent<Animator>();
  EXPECT_EQ(sleeping.GetInt("Health"), 3);
  EXPECT_TRUE(sleeping.HasParameter("Health"));
  EXPECT_EQ(sleeping.GetCurrentStateName(), "");
  copy.SetActive(true);
  // Activating binds at once: the state is there without a frame.
  EXPECT_TRUE(sleeping.IsInState("Idle"));
}

TEST_F(AnimatorTest, BrokenPartsAreReportedOnceWithTheirFieldsAndTheRestPlays) {
  controller.SetAssetPath("actors/zombie_animator.json");
  controller.parameters = {Parameter("IsRun", Type::Bool), Parameter("Level", Type::Int)};
  // A clip length of 0 makes the third state invalid while the other two stay usable.
  controller.states = {State("Idle"), State("Run"), State("Broken", 0.0f)};
  controller.defaultState = "Sleep";
  // The first four are wrong in one way each, and the last is sound. It has to work even though
  // the broken ones come before it.
  controller.transitions = {Transition("Idle", "Rn", {{"IsRun", Mode::True, 0.0f}}),
                            Transition("Idle", "Run", {{"IsRun", Mode::Greater, 0.0f}}),
                            Transition("Idle", "Run", {{"Level", Mode::Equals, 1.5f}}),
                            Transition("Idle", "Run"),
                            Transition("Idle", "Run", {{"IsRun", Mode::True, 0.0f}})};
  const std::vector<std::string> expected = {
      "animator controller actors/zombie_animator.json: /states/2/clip/length: a clip needs a "
      "length above zero seconds",
      "animator controller actors/zombie_animator.json: /defaultState: no state named \"Sleep\"",
      "animator controller actors/zombie_animator.json: /transitions/0/to: no state named \"Rn\"",
      "animator controller actors/zombie_animator.json: /transitions/1/conditions/0/mode: Greater "
      "cannot test the Bool parameter \"IsRun\"",
      "animator controller actors/zombie_animator.json: /transitions/2/conditions/0/threshold: an "
      "int parameter is compared with a whole number",
      "animator controller actors/zombie_animator.json: /transitions/3/conditions: a transition "
      "without exit time needs a condition",
  };
  EXPECT_EQ(controller.Validate(), expected);

  // In place before the first animator is attached, since binding is what reports.
  WarningCapture log;
  Animator& first = Attach();
  Animator& second = app.scene().CreateObject("Other").AddComponent<Animator>();
  second.SetController(&controller);
  // Two animators share the controller, yet each message appears once.
  EXPECT_EQ(log.lines, expected);
  EXPECT_TRUE(first.IsInState("Idle"));  // the unknown default falls back to the first state
  first.SetBool("IsRun", true);
  Frames(1);
  EXPECT_TRUE(first.IsInState("Run"));
}

TEST_F(AnimatorTest, AControllerIsAuthoredAsJson) {
  const nlohmann::json authored = nlohmann::json::parse(R"({
    "parameters": [{"name": "IsWalk", "type": "Bool"}, {"name": "Hit", "type": "Trigger"}],
    "defaultState": "Idle",
    "states": [
      {"name": "Walk", "clip": {"name": "walk", "length": 0.5, "loop": true,
        "events": [{"time": 0.25, "operation": "Step"}],
        "curves": [{"path": "", "position": [{"time": 0, "value": [0, 0, 0]},
                                             {"time": 0.5, "value": [0, 0, 1]}]}]}},
      {"name": "Idle", "clip": {"name": "idle", "length": 2, "loop": true}},
      {"name": "Hit", "clip": {"name": "hit", "length": 0.5}}
    ],
    "transitions": [
      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "IsWalk", "mode": "True"}]},
      {"fromAnyState": true, "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "Trigger"}]},
      {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.25}
    ]
  })");
  // Fills the fixture's controller in place, before an animator is attached to it.
  JsonFields().Into(authored, controller);
  EXPECT_TRUE(controller.Validate().empty());
  EventProbe& probe = object.AddComponent<EventProbe>();
  Animator& animator = Attach();
  // Walk is listed first, so this shows the named default state winning over the order of the
  // list.
  EXPECT_TRUE(animator.IsInState("Idle"));
  animator.SetBool("IsWalk", true);
  Frames(3);
  EXPECT_TRUE(animator.IsInState("Walk"));
  // Frame 1 enters Walk, and frames 2 and 3 play it to 0.25 s, where the event sits.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Step@3"}));
  // The empty path stands for the animated object itself. 0.25 s is halfway between the keys, so z
  // is half of 1.
  EXPECT_NEAR(object.transform().localPosition().z, 0.5f, 1e-6f);
  animator.SetTrigger("Hit");
  // One frame enters Hit and four play its 0.5 s to the exit time. The walk condition still holds,
  // but leaving Idle would take another frame, so the fade into Idle is still running.
  Frames(5);
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_TRUE(animator.IsInTransition());

  JsonFields reader;
  nlohmann::json bad = authored;
  // One wrong word in an otherwise valid document, so the error has to point at exactly this
  // field.
  bad["transitions"][0]["conditions"][0]["mode"] = "Maybe";
  try {
    // A controller of its own keeps the failed read away from the one that the animator uses.
    AnimatorController other;
    reader.Into(bad, other);
    ADD_FAILURE() << "an unknown condition mode was accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("/transitions/0/conditions/0/mode"), std::string::npos)
        << error.what();
  }
}

TEST_F(AnimatorTest, ACopyStartsFromTheDefaultStateWithTheSameController) {
  controller.parameters = {Parameter("IsDeath", Type::Bool)};
  controller.states = {State("Idle"), State("Death", 1.0f, false)};
  controller.transitions = {Transition("Idle", "Death", {{"IsDeath", Mode::True, 0.0f}})};
  Animator& original = Attach();
  original.SetBool("IsDeath", true);
  Frames(2);
  ASSERT_TRUE(original.IsInState("Death"));
  GameObject& copy = app.scene().Instantiate(object);
  Animator& copied = *copy.GetComponent<Animator>();
  // The controller is shared by pointer, while the state and parameter values start anew.
  EXPECT_EQ(copied.controller(), &controller);
  EXPECT_TRUE(copied.IsInState("Idle"));
  // The original has this set to true. The copy begins from the default, so the transition to
  // Death does not hold for it.
  EXPECT_FALSE(copied.GetBool("IsDeath"));
}

}  // namespace
}  // namespace engine::testing
