/*
 * Checks the queue through which MainThread runs work on the engine thread. Post only queues; the
 * work runs in post order when Step advances a frame, and a post made during a frame waits for the
 * following one. PostDelayedRealtime holds its work back by unscaled time. Frames count from 0
 * after the reset in SetUp, so the first stepped frame is 1.
 */
#include "engine/async/MainThread.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "AsyncTestUtil.h"

namespace vl::testing {
namespace {

class AsyncMainThreadTest : public AsyncTest {};

// Posts Update() made, so the test can see in which frame they come back.
class Poster : public Component {
public:
    void Update() override {
        // Posts once only, so the single entry 3 also shows that the post was not delivered again
        // in frame 4.
        if (Time::frameCount() == 2) {
            MainThread::Post([this] { deliveredFrames.push_back(Time::frameCount()); });
        }
    }
    std::vector<int> deliveredFrames;
};

TEST_F(AsyncMainThreadTest, PostFromAFrameIsDeliveredInTheNextFrame) {
    auto* p = GameObject::Create("poster")->AddComponent<Poster>();
    Step(4);
    EXPECT_EQ(p->deliveredFrames, std::vector<int>{3});
}

TEST_F(AsyncMainThreadTest, PostsRunInPostOrderAndNeverInsideTheCall) {
    std::vector<int> order;
    MainThread::Post([&] { order.push_back(1); });
    MainThread::Post([&] { order.push_back(2); });
    MainThread::Post([&] { order.push_back(3); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(MainThread::PendingCount(), 3);
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MainThread::PendingCount(), 0);
}

TEST_F(AsyncMainThreadTest, PostMadeWhileDeliveringWaitsForTheNextFrame) {
    std::vector<int> frames;
    MainThread::Post([&] {
        frames.push_back(Time::frameCount());
        MainThread::Post([&] { frames.push_back(Time::frameCount()); });
    });
    Step(3);
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST_F(AsyncMainThreadTest, PostsFromOtherThreadsRunOnTheEngineThread) {
    const auto engineThread = std::this_thread::get_id();
    std::atomic<int> wrongThread{0};
    // A plain int is enough because only the posts change it, and they run on the engine thread.
    // wrongThread is atomic in case some do not.
    int delivered = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            EXPECT_FALSE(MainThread::IsMainThread());
            for (int i = 0; i < 250; ++i) {
                MainThread::Post([&] {
                    if (std::this_thread::get_id() != engineThread) ++wrongThread;
                    ++delivered;
                });
            }
        });
    }
    for (auto& w : workers) w.join();
    // The workers have ended, but no frame has run. The next Step delivers all 4 * 250 = 1000
    // posts in one frame.
    EXPECT_EQ(delivered, 0);
    Step();
    EXPECT_EQ(delivered, 1000);
    EXPECT_EQ(wrongThread.load(), 0);
    EXPECT_TRUE(MainThread::IsMainThread());
}

TEST_F(AsyncMainThreadTest, DelayedPostWaitsUnscaledTimeEvenWhenTimeIsFrozen) {
    Time::set_timeScale(0.f);
    int deliveredAt = -1;
    MainThread::PostDelayedRealtime(0.5f, [&] { deliveredAt = Time::frameCount(); });
    // Four frames of 0.1 s make 0.4 s of unscaled time, which is short of the delay.
    Step(4);
    EXPECT_EQ(deliveredAt, -1);
    Step();  // 0.5 s of unscaled time after the post
    EXPECT_EQ(deliveredAt, 5);
}

TEST_F(AsyncMainThreadTest, DelayedPostDoesNotHoldBackLaterPosts) {
    std::vector<std::string> order;
    // Queued first but due only in frame 3, at 0.3 s. The plain post behind it must still arrive
    // in frame 1.
    MainThread::PostDelayedRealtime(0.3f, [&] { order.push_back("late"); });
    MainThread::Post([&] { order.push_back("now"); });
    Step();
    EXPECT_EQ(order, std::vector<std::string>{"now"});
    Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "late"}));
}

TEST_F(AsyncMainThreadTest, ThrowingPostIsLoggedAndTheQueueGoesOn) {
    bool after = false;
    MainThread::Post([] { throw std::runtime_error("sdk callback broke"); });
    MainThread::Post([&] { after = true; });
    Step();
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "sdk callback broke"));
}

TEST_F(AsyncMainThreadTest, ResetDropsQueuedPosts) {
    bool ran = false;
    MainThread::Post([&] { ran = true; });
    MainThread::PostDelayedRealtime(1.f, [&] { ran = true; });
    Step(0);
    Engine::Reset();
    EXPECT_EQ(MainThread::PendingCount(), 0);
    // Twenty frames make 2 s, past the 1 s delay, so a delayed post that survived the reset would
    // have run by now.
    Step(20);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace vl::testing
