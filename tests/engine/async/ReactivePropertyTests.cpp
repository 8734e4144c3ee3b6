/*
 * Checks that ReactiveProperty calls a new subscriber with the current value inside Subscribe, and
 * afterwards when the value really changes. Every call count in these tests therefore includes
 * that first delivery.
 */
#include "engine/async/ReactiveProperty.h"

#include <string>
#include <vector>

#include "AsyncTestUtil.h"

namespace vl::testing {
namespace {

class AsyncReactivePropertyTest : public AsyncTest {};

class Listener : public Component {};

TEST_F(AsyncReactivePropertyTest, SubscribeDeliversTheCurrentValueAtOnceThenDistinctChanges) {
    ReactiveProperty<int> coins(10);
    std::vector<int> seen;
    auto c = coins.Subscribe([&](const int& v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<int>{10});
    // Equal to the current value, so nobody is told; the second 12 below is dropped in the same
    // way.
    coins.set_value(10);
    coins = 12;
    coins.set_value(12);
    coins.set_value(15);
    EXPECT_EQ(seen, (std::vector<int>{10, 12, 15}));
    EXPECT_EQ(coins.value(), 15);
}

TEST_F(AsyncReactivePropertyTest, ForceNotifyRaisesTheSameValueAgain) {
    ReactiveProperty<std::string> name(std::string("A"));
    int calls = 0;
    auto c = name.Subscribe([&](const std::string&) { ++calls; });
    // Same text as before, so only the forced notification can bring the count from 1 to 2.
    name.SetValueAndForceNotify("A");
    EXPECT_EQ(calls, 2);
}

TEST_F(AsyncReactivePropertyTest, ChangeMadeInsideTheFirstDeliveryReachesTheNewSubscriber) {
    ReactiveProperty<int> level(0);
    std::vector<int> seen;
    auto c = level.Subscribe([&](const int& v) {
        seen.push_back(v);
        // Runs before Subscribe has returned, and the change must still reach this handler. The
        // test for 0 ends the recursion, as the second delivery brings 1.
        if (v == 0) level = 1;  // e.g. a listener that clamps the value it is given
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST_F(AsyncReactivePropertyTest, DroppedOrOwnerlessSubscribersHearNothingMore) {
    ReactiveProperty<int> hp(3);
    auto* owner = GameObject::Create("hud")->AddComponent<Listener>();
    int ownerCalls = 0, droppedCalls = 0;
    auto a = hp.Subscribe(owner, [&](const int&) { ++ownerCalls; });
    {
        auto b = hp.Subscribe([&](const int&) { ++droppedCalls; });
    }
    Objects::DestroyImmediate(owner->gameObject());
    hp = 2;
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_EQ(droppedCalls, 1);
    EXPECT_EQ(hp.SubscriberCount(), 0);
}

TEST_F(AsyncReactivePropertyTest, ThrowingFirstDeliveryIsLoggedAndTheSubscriptionStays) {
    ReactiveProperty<int> v(1);
    int calls = 0;
    auto c = v.Subscribe([&](const int& x) {
        ++calls;
        // Thrown inside Subscribe but not passed on to its caller. The connection is still
        // returned, so the change to 2 makes the second call.
        if (x == 1) throw std::runtime_error("bad first value");
    });
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "bad first value"));
    v = 2;
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace vl::testing
