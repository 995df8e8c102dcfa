/*
 * Checks what can be reached by name at run time: enum values, component types, their fields and
 * their operations. Switchboard registers operations taking no argument, an int and a string, and
 * LoudSwitchboard inherits them, so lookups and calls can be tried through a derived type. The
 * BoundEvent tests build on this, since an authored call is a target plus an operation name and
 * argument, while runtime listeners are plain lambdas. Copying an event treats the two kinds
 * differently.
 */
#include <gtest/gtest.h>

#include "engine/core/bound_event.h"
#include "engine/core/enum_table.h"
#include "recorder.h"

namespace engine::testing {
namespace {

enum class Weather { Sunny, Rainy, Foggy };
ENGINE_ENUM(Weather, Sunny, Rainy, Foggy)

struct Switchboard : Component {
  ENGINE_TYPE(Switchboard) {
    type.Field("count", &Switchboard::count)
        .Operation("Bump", &Switchboard::Bump)
        .Operation("Add", &Switchboard::Add)
        .Operation("Say", &Switchboard::Say);
  }
  int count = 0;
  std::string said;
  void Bump() { ++count; }
  void Add(int amount) { count += amount; }
  void Say(std::string text) { said = std::move(text); }
};
ENGINE_REGISTER(Switchboard)

struct LoudSwitchboard : Switchboard {
  ENGINE_TYPE(LoudSwitchboard) {
    // Naming the base here is what lets a lookup on the derived type find "count" and "Bump"; C++
    // inheritance alone tells the registry nothing.
    type.Base<Switchboard>().Field("volume", &LoudSwitchboard::volume);
  }
  float volume = 1.0f;
};
ENGINE_REGISTER(LoudSwitchboard)

TEST(Reflection, EnumNamesRoundTrip) {
  EXPECT_EQ(EnumName(Weather::Foggy), "Foggy");
  EXPECT_EQ(ParseEnum<Weather>("Rainy"), Weather::Rainy);
  EXPECT_FALSE(ParseEnum<Weather>("Snowy").has_value());
}

TEST(Reflection, TypesAreFoundByNameWithInheritedFieldsAndOperations) {
  const TypeInfo* loud = TypeRegistry::Find("LoudSwitchboard");
  ASSERT_NE(loud, nullptr);
  EXPECT_EQ(loud->kind, TypeKind::Component);
  EXPECT_TRUE(loud->IsA(TypeRegistry::Get<Switchboard>()));
  EXPECT_NE(loud->FindField("count"), nullptr);
  EXPECT_NE(loud->FindField("volume"), nullptr);
  EXPECT_NE(loud->FindOperation("Bump"), nullptr);

  Scene scene;
  // Adding by name gives back a Component pointer rather than a reference, because an unknown name
  // yields null; the dynamic_cast confirms the concrete type.
  auto* added = scene.CreateObject("A").AddComponent("LoudSwitchboard");
  ASSERT_NE(added, nullptr);
  EXPECT_NE(dynamic_cast<LoudSwitchboard*>(added), nullptr);
  EXPECT_EQ(scene.CreateObject("B").AddComponent("NoSuchThing"), nullptr);
}

TEST(Reflection, OperationsAreInvokedByNameWithTheirArgument) {
  Scene scene;
  auto& board = scene.CreateObject("A").AddComponent<LoudSwitchboard>();
  EXPECT_TRUE(InvokeOperation(board, "Bump", {}));
  EXPECT_TRUE(InvokeOperation(board, "Add", OperationArg(4)));
  EXPECT_TRUE(InvokeOperation(board, "Add", {}));  // a missing argument is the type's default
  EXPECT_TRUE(InvokeOperation(board, "Say", OperationArg(std::string("hi"))));
  EXPECT_FALSE(InvokeOperation(board, "Explode", {}));
  // Bump adds 1, the first Add 4, and the Add without an argument 0, since an int's default is 0.
  // The unknown "Explode" returns false and changes nothing.
  EXPECT_EQ(board.count, 5);
  EXPECT_EQ(board.said, "hi");
}

TEST(BoundEvent, CallsAuthoredThenRuntimeListenersAndChangesApplyFromTheNextInvoke) {
  Scene scene;
  auto& board = scene.CreateObject("A").AddComponent<Switchboard>();
  BoundEvent event;
  event.authoredCalls().push_back({Ref<Object>(&board), "Add", OperationArg(10)});
  std::vector<std::string> order;
  // Declared ahead of the first listener, which captures it by reference; the real id is filled in
  // below, before Invoke makes that listener read it.
  BoundEvent::ListenerId second = 0;
  BoundEvent::ListenerId first = event.AddListener([&] {
    order.push_back("first:" + std::to_string(board.count));
    event.RemoveListener(second);
    event.AddListener([&] { order.push_back("added"); });
  });
  second = event.AddListener([&] { order.push_back("second"); });
  event.Invoke();
  // The authored Add ran first, so the listener already sees a count of 10. "second" still runs
  // although it was removed during this call, and the listener added during the call does not run
  // yet.
  EXPECT_EQ(order, (std::vector<std::string>{"first:10", "second"}));
  // Without this removal the first listener would run again, logging another entry and adding yet
  // another listener.
  event.RemoveListener(first);
  order.clear();
  event.Invoke();
  EXPECT_EQ(order, (std::vector<std::string>{"added"}));
  // The authored call runs on both invokes, 10 each time.
  EXPECT_EQ(board.count, 20);
}

TEST(BoundEvent, CopiesRemapAuthoredTargetsButNotRuntimeListeners) {
  Scene storage(SceneMode::Storage);
  auto& root = storage.CreateObject("Root");
  auto& board = root.AddComponent<Switchboard>();
  BoundEvent original;
  original.authoredCalls().push_back({Ref<Object>(&board), "Bump", {}});
  original.AddListener([] {});
  CloneMap map;
  Scene live;
  auto& copyBoard = live.CreateObject("Copy").AddComponent<Switchboard>();
  // The map tells the copy which new object stands for which old one; the authored call aimed at
  // `board` is redirected to `copyBoard` through this entry.
  map.Add(&board, &copyBoard);
  BoundEvent copy;
  Codec<BoundEvent>::Copy(original, copy, map);
  EXPECT_EQ(copy.listenerCount(), 0u);
  // The copied call must reach the new board alone: its count goes to 1 and the template's stays
  // 0.
  copy.Invoke();
  EXPECT_EQ(copyBoard.count, 1);
  EXPECT_EQ(board.count, 0);
}

}  // namespace
}  // namespace engine::testing
