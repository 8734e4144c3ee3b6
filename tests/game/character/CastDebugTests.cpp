// The cast-debug queues: a fixed ring that keeps the newest shapes once full.
#include <gtest/gtest.h>

#include <cstddef>

#include "game/character/debugging/CastDebug.h"

namespace character_test {
namespace {

using Tarvick::Debugging::CastDebug;
using Tarvick::Debugging::DebugQueue;

// Checks that a cast-debug queue holds at most its capacity, drops its oldest entry for each push
// beyond that, and reads from the oldest kept entry at index 0 to the newest at the end. The first
// test does this with plain integers, the second with the three shape queues of the component.
TEST(CastDebugQueue, KeepsTheNewestOldestFirstOncePastItsCapacity) {
    DebugQueue<int, 4> queue;
    for (int i = 0; i < 3; ++i) queue.Push(i);
    ASSERT_EQ(queue.Count(), 3u);
    EXPECT_EQ(queue[0], 0);
    // Eleven values, 0 to 10, have now gone into four slots, so 7, 8, 9 and 10 remain and index 0
    // reads 7.
    for (int i = 3; i < 11; ++i) queue.Push(i);
    ASSERT_EQ(queue.Count(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(queue[i], static_cast<int>(7 + i));
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0u);
    queue.Push(42);
    EXPECT_EQ(queue[0], 42);
}

TEST(CastDebugQueue, EachShapeQueueOfTheComponentStaysBounded) {
    CastDebug debug;
    const std::size_t pushed = CastDebug::kCapacity * 3 + 5;
    for (std::size_t i = 0; i < pushed; ++i) {
        const float f = static_cast<float>(i);
        debug.AddSphere({f, 0, 0}, f);
        debug.AddCapsule({f, 0, 0}, {f, 1, 0}, f);
        debug.AddCast({f, 0, 0}, {f, -1, 0}, f);
    }
    const float newest = static_cast<float>(pushed - 1);
    // With a capacity of 8, for example, 29 pushes carry the values 0 to 28, and the oldest one
    // kept is 29 - 8 = 21.
    const float oldestKept = static_cast<float>(pushed - CastDebug::kCapacity);
    EXPECT_EQ(debug.Spheres().Count(), CastDebug::kCapacity);
    EXPECT_EQ(debug.Capsules().Count(), CastDebug::kCapacity);
    EXPECT_EQ(debug.Casts().Count(), CastDebug::kCapacity);
    EXPECT_EQ(debug.Spheres()[0].radius, oldestKept);
    EXPECT_EQ(debug.Spheres()[CastDebug::kCapacity - 1].radius, newest);
    EXPECT_EQ(debug.Capsules()[CastDebug::kCapacity - 1].point2.x, newest);
    EXPECT_EQ(debug.Casts()[0].from.x, oldestKept);
}

}  // namespace
}  // namespace character_test
