/*
 * Exercises the static events: subscribing, raising, unsubscribing and resetting. Handlers append
 * to a journal or a local list, and the tests compare its whole content, so both the order and the
 * number of calls matter. A handler is identified by its listener's address together with its
 * method, while lambdas are removed by listener alone. Several tests change the handler list in
 * the middle of a raise, to fix that a running raise keeps the list it started with. Since the
 * events are global, the fixture empties them before and after each test.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/Const.h"
#include "core/Events.h"

namespace BaseCore {
namespace {

// Writes "<name>" or "<name>:<value>" into a shared journal for every call it receives.
struct Listener {
  std::string name;
  // Not owned. The journal has to outlive the listener's last call.
  std::vector<std::string>* journal;

  void HandlerPointFinish() { journal->push_back(name); }
  void HandlerAddMoney(int value) { journal->push_back(name + ":" + std::to_string(value)); }
};

// Stands for a listener whose handler is declared in a base class; the tests subscribe Derived
// objects with a pointer to the Base method.
struct Base {
  virtual ~Base() = default;
  std::vector<std::string>* journal = nullptr;
  void HandlerGameStarted() { journal->push_back("base"); }
};
struct Derived : Base {};

struct EventsTest : ::testing::Test {
  void SetUp() override { Events::ResetAll(); }
  // Handlers hold addresses of fixture members and of locals in the test body, so none may stay
  // subscribed after the test.
  void TearDown() override { Events::ResetAll(); }

  std::vector<std::string> journal;
  Listener a{"a", &journal};
  Listener b{"b", &journal};
  Listener c{"c", &journal};
};

TEST_F(EventsTest, RaisingWithoutListenersDoesNothing) {
  Events::PointFinish();
  Events::AddMoney(3);
  Events::PlayerDead(engine::Clock());
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventsTest, HandlersRunInSubscriptionOrderWithTheArguments) {
  // b subscribes before a, the reverse of their declaration and name order, so the expected result
  // can only come from subscription order.
  Events::AddMoney.Subscribe(&b, &Listener::HandlerAddMoney);
  Events::AddMoney.Subscribe(&a, &Listener::HandlerAddMoney);
  Events::AddMoney(25);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:25", "a:25"}));
}

TEST_F(EventsTest, ArgumentsOfEachKindPassThrough) {
  std::vector<std::string> seen;
  // The view is turned into an owned string because seen is read after the raise has ended.
  Events::Achievement.Subscribe(&a, [&](std::string_view message) { seen.emplace_back(message); });
  Events::DownTouchPanel.Subscribe(&a, [&](glm::vec2 position) {
    // std::to_string prints six decimals, hence 1.500000 and -2.000000 in the expected list.
    seen.push_back(std::to_string(position.x) + "," + std::to_string(position.y));
  });
  Events::GameTypeChanged.Subscribe(
      &a, [&](GameType type) { seen.emplace_back(engine::EnumName(type)); });
  Events::AmountBulletsHasChanged.Subscribe(&a, [&](int value, int maxValue) {
    seen.push_back(std::to_string(value) + "/" + std::to_string(maxValue));
  });
  Events::UpgradeWeaponParam.Subscribe(&a, [&](ParamType type, int level) {
    seen.push_back(std::string(engine::EnumName(type)) + std::to_string(level));
  });

  Events::Achievement(Const::CriticalHitInHead);
  Events::DownTouchPanel(glm::vec2(1.5f, -2.0f));
  Events::GameTypeChanged(GameType::MeleeCombat);
  Events::AmountBulletsHasChanged(4, 6);
  Events::UpgradeWeaponParam(ParamType::RELOAD, 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"critical_hit_in_head", "1.500000,-2.000000",
                                            "MeleeCombat", "4/6", "RELOAD2"}));
}

TEST_F(EventsTest, TwiceSubscribedIsCalledTwiceAndOneUnsubscribeRemovesOne) {
  Events::PointFinish.Subscribe(&a, &Listener::HandlerPointFinish);
  Events::PointFinish.Subscribe(&a, &Listener::HandlerPointFinish);
  Events::PointFinish();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "a"}));

  journal.clear();
  // Two equal subscriptions are separate entries, so one call takes the count from 2 to 1 and not
  // to 0.
  Events::PointFinish.Unsubscribe(&a, &Listener::HandlerPointFinish);
  Events::PointFinish();
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(EventsTest, UnsubscribeRemovesTheLastEqualHandler) {
  Events::PointFinish.Subscribe(&a, &Listener::HandlerPointFinish);
  Events::PointFinish.Subscribe(&b, &Listener::HandlerPointFinish);
  Events::PointFinish.Subscribe(&a, &Listener::HandlerPointFinish);
  Events::PointFinish.Unsubscribe(&a, &Listener::HandlerPointFinish);
  Events::PointFinish();
  // Removing the first "a" instead would have called b before a.
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventsTest, UnsubscribeTouchesOnlyThatListenersHandler) {
  Events::PointFinish.Subscribe(&a, &Listener::HandlerPointFinish);
  Events::PointFinish.Subscribe(&b, &Listener::HandlerPointFinish);
  Events::PointFinish.Unsubscribe(&a, &Listener::HandlerPointFinish);
  Events::PointFinish.Unsubscribe(&c, &Listener::HandlerPointFinish);  // never subscribed
  Events::PointFinish();
  EXPECT_EQ(journal, (std::vector<std::string>{"b"}));
}

TEST_F(EventsTest, HandlerOfABaseClassIsBoundToTheDerivedListener) {
  Derived first;
  Derived second;
  first.journal = second.journal = &journal;
  Events::GameStarted.Subscribe(&first, &Base::HandlerGameStarted);
  Events::GameStarted.Subscribe(&second, &Base::HandlerGameStarted);
  // Both subscriptions share one method pointer, so only the object's address tells them apart.
  Events::GameStarted.Unsubscribe(&first, &Base::HandlerGameStarted);
  Events::GameStarted();
  EXPECT_EQ(journal, (std::vector<std::string>{"base"}));
  // Both objects write the same word, so this step shows which one was left. Had the call above
  // removed second by mistake, this one would find nothing, first would still answer the next
  // raise and the journal would grow to 2.
  Events::GameStarted.Unsubscribe(&second, &Base::HandlerGameStarted);
  Events::GameStarted();
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(EventsTest, LambdaIsRemovedByItsListenerAndLeavesItsMethodsAlone) {
  Events::AddMoney.Subscribe(&a, &Listener::HandlerAddMoney);
  Events::AddMoney.Subscribe(
      &a, [&](int value) { journal.push_back("lambda a " + std::to_string(value)); });
  Events::AddMoney.Subscribe(&b, [&](int) { journal.push_back("lambda b"); });

  // Without a method argument, only lambdas registered under a are removed. The method of a and
  // the lambda of b stay.
  Events::AddMoney.Unsubscribe(&a);
  Events::AddMoney(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "lambda b"}));

  journal.clear();
  Events::AddMoney.Unsubscribe(&a);  // no lambda of a is left; its method stays
  Events::AddMoney(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:2", "lambda b"}));
}

TEST_F(EventsTest, MethodUnsubscribeLeavesTheListenersLambda) {
  Events::PointFinish.Subscribe(&a, [&] { journal.push_back("lambda"); });
  // The listener matches but no method was subscribed, so the lambda must not be taken in its
  // place.
  Events::PointFinish.Unsubscribe(&a, &Listener::HandlerPointFinish);
  Events::PointFinish();
  EXPECT_EQ(journal, (std::vector<std::string>{"lambda"}));
}

TEST_F(EventsTest, SubscribingDuringARaiseTakesEffectFromTheNextRaise) {
  Events::PointFinish.Subscribe(&a, [&] {
    journal.push_back("adds b");
    // Runs on each raise, so the second raise adds b once more. That second entry would first be
    // called by a third raise, which is why the journal below shows b once.
    Events::PointFinish.Subscribe(&b, &Listener::HandlerPointFinish);
  });
  Events::PointFinish();
  EXPECT_EQ(journal, (std::vector<std::string>{"adds b"}));

  journal.clear();
  Events::PointFinish();
  EXPECT_EQ(journal, (std::vector<std::string>{"adds b", "b"}));
}

TEST_F(EventsTest, UnsubscribingDuringARaiseTakesEffectFromTheNextRaise) {
  Events::PointFinish.Subscribe(&a, [&] {
    journal.push_back("removes b");
    // In the first raise b still runs, since it was in the list when the raise began. In the
    // second raise b is already gone and this call has nothing to remove.
    Events::PointFinish.Unsubscribe(&b, &Listener::HandlerPointFinish);
  });
  Events::PointFinish.Subscribe(&b, &Listener::HandlerPointFinish);
  Events::PointFinish();
  EXPECT_EQ(journal, (std::vector<std::string>{"removes b", "b"}));

  journal.clear();
  Events::PointFinish();
  EXPECT_EQ(journal, (std::vector<std::string>{"removes b"}));
}

TEST_F(EventsTest, AHandlerRemovingItselfDuringARaiseStillLetsTheRestRun) {
  Events::PointFinish.Subscribe(&a, [&] {
    journal.push_back("once");
    // The handler drops its own entry while it is running. b must still be reached in the same
    // raise, and the second raise calls b alone, which gives once, b, b.
    Events::PointFinish.Unsubscribe(&a);
  });
  Events::PointFinish.Subscribe(&b, &Listener::HandlerPointFinish);
  Events::PointFinish();
  Events::PointFinish();
  EXPECT_EQ(journal, (std::vector<std::string>{"once", "b", "b"}));
}

TEST_F(EventsTest, ARaiseInsideAHandlerSeesTheListAsItIsThen) {
  Events::AddMoney.Subscribe(&a, [&](int value) {
    journal.push_back("outer " + std::to_string(value));
    // The guard stops the recursion: the nested raise passes 2, so the handler neither subscribes
    // b again nor raises again.
    if (value == 1) {
      Events::AddMoney.Subscribe(&b, &Listener::HandlerAddMoney);
      Events::AddMoney(2);
    }
  });
  Events::AddMoney(1);
  // The nested raise already sees b; the outer raise keeps the list it started with.
  EXPECT_EQ(journal, (std::vector<std::string>{"outer 1", "outer 2", "b:2"}));
}

TEST_F(EventsTest, PlayerDeadCallsItsListeners) {
  // The event is raised with a clock, yet its listeners take no arguments, so a plain method
  // without parameters fits.
  Events::PlayerDead.Subscribe(&a, &Listener::HandlerPointFinish);
  Events::PlayerDead(engine::Clock());
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(EventsTest, ResetAllDropsEveryHandler) {
  Events::PointFinish.Subscribe(&a, &Listener::HandlerPointFinish);
  // The sample mixes events without arguments, one with an argument and PlayerDead, which is
  // raised with a clock, so a reset that skipped one of these would leave a journal entry.
  Events::AddMoney.Subscribe(&a, &Listener::HandlerAddMoney);
  Events::PlayerDead.Subscribe(&a, &Listener::HandlerPointFinish);
  Events::CountWeaponsChanged.Subscribe(&a, &Listener::HandlerPointFinish);
  Events::ResetAll();
  Events::PointFinish();
  Events::AddMoney(1);
  Events::PlayerDead(engine::Clock());
  Events::CountWeaponsChanged();
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace BaseCore
