/*
 * Checks how Event delivers a raise: in what order, to which handlers when the list changes under
 * it, and when a subscription ends. Subscribe returns a Connection that unsubscribes when it goes,
 * so tests hold it in a local even if they never read it, or call Detach. Handlers record into
 * locals captured by reference.
 */
#include "engine/async/Event.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncTestUtil.h"

namespace vl::testing {
namespace {

class AsyncEventTest : public AsyncTest {};

class Listener : public Component {};

TEST_F(AsyncEventTest, HandlersRunInSubscriptionOrderDuplicatesIncluded) {
    Event<int> e;
    std::vector<std::string> calls;
    auto a = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto handler = [&](int v) { calls.push_back("b" + std::to_string(v)); };
    // Subscribing one callable twice makes two independent entries, so "b7" comes twice and the
    // count is 3.
    auto b1 = e.Subscribe(handler);
    auto b2 = e.Subscribe(handler);
    e(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "b7"}));
    EXPECT_EQ(e.Count(), 3);
}

TEST_F(AsyncEventTest, RaiseWorksOnASnapshot) {
    Event<> e;
    std::vector<std::string> calls;
    Connection late;
    Connection second;
    auto first = e.Subscribe([&] {
        calls.push_back("first");
        second.Disconnect();  // removed during the raise: still called by it
        // The new handler joins after the snapshot was taken, so it first runs in the second
        // raise. The check on late keeps that second raise from subscribing again.
        if (!late.connected()) late = e.Subscribe([&] { calls.push_back("late"); });
    });
    second = e.Subscribe([&] { calls.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(AsyncEventTest, NestedRaiseSeesHandlersAddedByTheOuterOne) {
    Event<int> e;
    std::vector<int> calls;
    Connection added;
    auto c = e.Subscribe([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) {
            added = e.Subscribe([&](int d) { calls.push_back(100 + d); });
            // This raise takes its own snapshot, which holds the handler just added. The outer
            // snapshot is older, so 100 never appears in calls.
            e(1);
        }
    });
    e(0);
    // Outer raise: 0; nested raise: the first handler with 1, then the one added before it began.
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 101}));
}

TEST_F(AsyncEventTest, HandlerOfADestroyedOwnerIsSkippedAndDropped) {
    Event<int> e;
    auto* owner = GameObject::Create("owner")->AddComponent<Listener>();
    int ownerCalls = 0, freeCalls = 0;
    auto c1 = e.Subscribe(owner, [&](int) { ++ownerCalls; });
    auto c2 = e.Subscribe([&](int) { ++freeCalls; });
    e(1);
    Objects::DestroyImmediate(owner->gameObject());
    // Read before any further raise: the dead owner's entry must no longer count by then.
    EXPECT_EQ(e.Count(), 1);
    EXPECT_FALSE(c1.connected());
    e(2);
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_EQ(freeCalls, 2);
}

TEST_F(AsyncEventTest, OwnerDestroyedByAnEarlierHandlerInTheSameRaiseIsSkipped) {
    Event<> e;
    auto* owner = GameObject::Create("victim")->AddComponent<Listener>();
    bool victimCalled = false;
    // Subscribed first, so the owner is already gone when the raise reaches its entry. Being in
    // the snapshot is not enough for a handler whose owner is dead.
    auto killer = e.Subscribe([&] { Objects::DestroyImmediate(owner->gameObject()); });
    auto victim = e.Subscribe(owner, [&] { victimCalled = true; });
    e();
    EXPECT_FALSE(victimCalled);
}

TEST_F(AsyncEventTest, ThrowingHandlerIsLoggedWithItsOwnerAndOthersStillRun) {
    Event<> e;
    auto* owner = GameObject::Create("Thrower")->AddComponent<Listener>();
    int after = 0;
    auto a = e.Subscribe(owner, [] { throw std::runtime_error("handler broke"); });
    auto b = e.Subscribe([&] { ++after; });
    e();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "handler broke"));
    EXPECT_TRUE(log.Contains("Thrower"));
}

TEST_F(AsyncEventTest, DroppedConnectionUnsubscribesDetachedOneKeepsTheHandler) {
    Event<> e;
    int kept = 0, dropped = 0;
    {
        auto c = e.Subscribe([&] { ++dropped; });
        // Without Detach the temporary Connection would unsubscribe at the end of this statement.
        // The handler stays for both raises, giving 2, while dropped stops at 1.
        e.Subscribe([&] { ++kept; }).Detach();
        e();
    }
    e();
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(e.Count(), 1);
}

TEST_F(AsyncEventTest, MovedConnectionKeepsTheSubscriptionUntilItsNewHolderDrops) {
    Event<> e;
    int calls = 0;
    std::optional<Connection> holder;
    {
        Connection c = e.Subscribe([&] { ++calls; });
        // The moved-from c ends at the closing brace and must not unsubscribe. Only resetting the
        // holder does, so the first raise counts and the second does not.
        holder.emplace(std::move(c));
    }
    e();
    holder.reset();
    e();
    EXPECT_EQ(calls, 1);
}

TEST_F(AsyncEventTest, ConnectionMayOutliveItsEvent) {
    Connection c;
    {
        Event<> e;
        c = e.Subscribe([] {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    c.Disconnect();  // harmless
}

TEST_F(AsyncEventTest, EventDestroyedByItsOwnHandlerStopsTheRaiseSafely) {
    auto e = std::make_unique<Event<>>();
    int calls = 0;
    e->Subscribe([&] {
         ++calls;
         // Destroys the event while its raise is still running. The second handler is in the
         // snapshot but is not called, unlike after Clear, which lets the snapshot finish.
         e.reset();
     }).Detach();
    e->Subscribe([&] { ++calls; }).Detach();
    (*e)();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e, nullptr);
}

TEST_F(AsyncEventTest, ClearDuringARaiseLetsTheSnapshotFinish) {
    Event<> e;
    int calls = 0;
    auto a = e.Subscribe([&] {
        ++calls;
        e.Clear();
    });
    auto b = e.Subscribe([&] { ++calls; });
    e();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(e.Count(), 0);
    // b was still called by the running raise, yet its subscription has ended, so the raise below
    // adds nothing to the 2 calls.
    EXPECT_FALSE(b.connected());
    e();
    EXPECT_EQ(calls, 2);
}

TEST_F(AsyncEventTest, HandlerWhoseCaptureDisconnectsAnotherIsSweptSafely) {
    Event<> e;
    int calls = 0;
    auto other = std::make_shared<Connection>(e.Subscribe([&] { ++calls; }));
    // Destroying this handler's capture drops the last hold on `other`'s connection.
    Connection self = e.Subscribe([holder = other] {});
    other.reset();
    // Ends two subscriptions: its own and, as the handler's capture is destroyed, the one that
    // other held.
    self.Disconnect();
    EXPECT_EQ(e.Count(), 0);
    e();
    EXPECT_EQ(calls, 0);
}

TEST_F(AsyncEventTest, ArgumentsReachHandlersByReference) {
    Event<std::string&> e;
    auto c1 = e.Subscribe([](std::string& s) { s += "a"; });
    auto c2 = e.Subscribe([](std::string& s) { s += "b"; });
    std::string text;
    // Both handlers append to the caller's own string. With a copy for each handler, text would
    // stay empty.
    e(text);
    EXPECT_EQ(text, "ab");
}

}  // namespace
}  // namespace vl::testing
