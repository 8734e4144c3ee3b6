// The topic registry: order, guards, type checks, removal, the deferred notify and the log lines.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/MainThread.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/foundation/framework/ObserverManager.h"
#include "tests/game/foundation/FoundationTest.h"

using MainGame::Services::Observer;
using MainGame::Services::ObserverManager;

namespace foundation_test {
namespace {

// Drives the topic registry through one ObserverManager that the fixture creates anew for each
// test. Subscribers append text to the shared `heard` list, so its contents show both who was
// called and in what order, while LogCapture holds the lines written for refused types and
// throwing subscribers. The list outlives a test, so SetUp has to clear it. Notify runs
// subscribers before it returns; NotifyAsync needs a Frame() before its effect can be checked.
std::vector<std::string> heard;

void FreeListener(const int& v) { heard.push_back("free " + std::to_string(v)); }

// Writes its object's name before the value, so an entry such as "Label 5" shows that the member
// function ran on the right object. OnScore takes its int by value and FreeListener by reference;
// Observer<int> accepts both.
class ScoreLabel final : public vl::Component {
public:
    void OnScore(int v) { heard.push_back(gameObject()->name() + " " + std::to_string(v)); }
};

class ObserverRegistry : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        heard.clear();
        observers = vl::GameObject::Create("ObserverManager")->AddComponent<ObserverManager>();
    }
    ObserverManager* observers = nullptr;
};

TEST_F(ObserverRegistry, PublishesItselfAndKeepsTheFirstInstance) {
    EXPECT_EQ(ObserverManager::instance.get(), observers);
    vl::GameObject::Create("ObserverManager")->AddComponent<ObserverManager>();
    Frame();
    EXPECT_EQ(ObserverManager::instance.get(), observers);
    EXPECT_EQ(vl::FindObjectsOfType<ObserverManager>().size(), 1u);
}

TEST_F(ObserverRegistry, NotifyCallsEverySubscriberInOrderPastOneThatThrows) {
    vl::LogCapture log;
    auto* label = vl::GameObject::Create("Label")->AddComponent<ScoreLabel>();
    observers->AddObserver("score", Observer<int>(&FreeListener));
    observers->AddObserver("score",
                           Observer<int>([](const int&) { throw std::runtime_error("boom"); }, "Thrower"));
    observers->AddObserver("score", Observer<int>(label, &ScoreLabel::OnScore, "ScoreLabel.OnScore"));
    observers->AddObserver("score", Observer<int>(&FreeListener));  // twice is allowed

    observers->Notify("score", 5);
    EXPECT_EQ(heard, (std::vector<std::string>{"free 5", "Label 5", "free 5"}));
    EXPECT_EQ(log.Count("Observer Error on topic score, subscriber Thrower: boom"), 1);

    heard.clear();
    // A topic without subscribers is ignored. The trailing space in "score " makes it another
    // topic, so names are matched exactly, without trimming.
    observers->Notify("nobody listens", 1);
    observers->Notify<int>("score ", 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ObserverRegistry, ATopicKeepsOneArgumentType) {
    vl::LogCapture log;
    observers->AddObserver("score", Observer<int>(&FreeListener));
    observers->AddObserver("score",
                           Observer<std::string>([](const std::string&) { heard.push_back("text"); }));
    EXPECT_TRUE(log.Contains(
        vl::LogLevel::Error,
        "ObserverManager: Topic 'score' type mismatch. Expected Observer<int>, got Observer<string>"));
    EXPECT_EQ(observers->ObserverCount("score"), 1);

    observers->Notify("score", "seven");
    observers->Notify("score");
    EXPECT_TRUE(heard.empty());
    // One line comes from the refused AddObserver and one from each Notify, since a text argument
    // and a missing argument both differ from int.
    EXPECT_EQ(log.Count("type mismatch"), 3);
}

TEST_F(ObserverRegistry, RemoveTakesOneEqualSubscriptionAndDropsAnEmptyTopic) {
    auto* label = vl::GameObject::Create("Label")->AddComponent<ScoreLabel>();
    // Kept in a variable because a lambda subscription is matched by being the same Observer or a
    // copy of it; a second one built from the same code does not match.
    Observer<int> lambda([](const int&) { heard.push_back("lambda"); });
    observers->AddObserver("score", Observer<int>(label, &ScoreLabel::OnScore));
    observers->AddObserver("score", lambda);
    observers->AddObserver("score", Observer<int>(label, &ScoreLabel::OnScore));

    observers->RemoveObserver("score", Observer<int>([](const int&) { heard.push_back("lambda"); }));
    observers->RemoveObserver<std::string>("score", Observer<std::string>([](const std::string&) {}));
    observers->RemoveObserver("other", lambda);
    EXPECT_EQ(observers->ObserverCount("score"), 3) << "an equal-looking lambda is another subscriber";

    // Of the two equal label subscriptions the later one goes. From label, lambda, label that
    // leaves label, lambda, which is the order heard next; taking the first would have given
    // "lambda" before "Label 2".
    observers->RemoveObserver("score", Observer<int>(label, &ScoreLabel::OnScore));
    observers->Notify("score", 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"Label 2", "lambda"}));

    observers->RemoveObserver("score", lambda);
    observers->RemoveObserver("score", Observer<int>(label, &ScoreLabel::OnScore));
    EXPECT_EQ(observers->ObserverCount("score"), 0);
    // Capture starts after the removals, so it sees just the listing, which writes a line per
    // topic. A count of 0 alone would not tell an empty topic from a missing one.
    vl::LogCapture log;
    observers->DebugListObservers();
    EXPECT_TRUE(log.lines().empty()) << "the topic itself is gone";
}

TEST_F(ObserverRegistry, SubscribersChangingTheListDoNotDisturbTheRunningNotify) {
    Observer<int> second([](const int&) { heard.push_back("second"); });
    observers->AddObserver("tick", Observer<int>([&](const int&) {
                               heard.push_back("first");
                               // Both changes hit the list while Notify is going through its
                               // subscribers. The running call still reaches "second" and does not
                               // reach "late", so it works from the subscribers as they stood when
                               // it began.
                               observers->RemoveObserver("tick", second);
                               observers->AddObserver(
                                   "tick", Observer<int>([](const int&) { heard.push_back("late"); }));
                           }));
    observers->AddObserver("tick", second);
    observers->Notify("tick", 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ObserverRegistry, NotifyAsyncRunsTheSubscribersInTurnOnTheEngineThreadLater) {
    vl::LogCapture log;
    std::vector<bool> onEngineThread;
    observers->AddObserver("save", Observer<std::string>([&](const std::string& s) {
                               heard.push_back("a " + s);
                               onEngineThread.push_back(vl::MainThread::IsMainThread());
                           }));
    observers->AddObserver(
        "save", Observer<std::string>([](const std::string&) { throw std::logic_error("disk"); }, "Writer"));
    observers->AddObserver("save", Observer<std::string>([&](const std::string& s) {
                               heard.push_back("b " + s);
                               onEngineThread.push_back(vl::MainThread::IsMainThread());
                           }));

    // The literal reaches Observer<std::string> subscribers, so it counts as a std::string and not
    // as a char pointer.
    observers->NotifyAsync("save", "slot1");
    observers->NotifyAsync("nobody", 3);
    EXPECT_TRUE(heard.empty()) << "nothing runs inside the call";
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"a slot1", "b slot1"}));
    EXPECT_EQ(onEngineThread, (std::vector<bool>{true, true}));
    EXPECT_EQ(log.Count("Observer Async Error on topic save, subscriber Writer: disk"), 1);
}

TEST_F(ObserverRegistry, SubscribersOfADestroyedObjectAreSkippedAndCleanedUp) {
    auto* label = vl::GameObject::Create("Label")->AddComponent<ScoreLabel>();
    observers->AddObserver("score", Observer<int>(label, &ScoreLabel::OnScore));
    // Passing label as owner ties the lambda to its lifetime, so destroying the object silences it
    // although the lambda itself does not use label.
    observers->AddObserver("score",
                           Observer<int>(label, [](const int&) { heard.push_back("owned lambda"); }));
    observers->AddObserver("level", Observer<int>(&FreeListener));
    vl::Objects::DestroyImmediate(label->gameObject());

    observers->Notify("score", 1);
    EXPECT_TRUE(heard.empty());
    observers->Cleanup();
    EXPECT_EQ(observers->ObserverCount("score"), 0);
    EXPECT_EQ(observers->ObserverCount("level"), 1);
}

TEST_F(ObserverRegistry, DebugListingCountsEachTopic) {
    vl::LogCapture log;
    observers->AddObserver("score", Observer<int>(&FreeListener));
    observers->AddObserver("score", Observer<int>(&FreeListener));
    observers->AddObserver("pause", Observer<std::any>([](const std::any&) {}));
    observers->DebugListObservers();
    ASSERT_EQ(log.lines().size(), 2u);
    // Both equal subscriptions count. The topics are expected in the order they were added;
    // sorting by name would put "pause" ahead of "score".
    EXPECT_EQ(log.lines()[0].message, "Topic score có 2 observers");
    EXPECT_EQ(log.lines()[1].message, "Topic pause có 1 observers");
}

}  // namespace
}  // namespace foundation_test
