/*
 * Checks that the formatting log calls hand finished text, level and context object to registered
 * sinks, and that they skip formatting when no one would read the line. A test registers a sink
 * through Listen, logs, and reads the copies gathered in seen; the count kept by a custom
 * formatter shows whether formatting took place. The stderr level is global, so the fixture saves
 * it and puts it back.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace vl;

namespace {

// Counts how often the log formats it, to see when a line is skipped before formatting.
struct Formatted {
    int* count;
};

}  // namespace

// Stands between two parts of the unnamed namespace because a specialization of an fmt template
// cannot be declared inside it.
template <>
struct fmt::formatter<Formatted> : fmt::formatter<int> {
    auto format(const Formatted& f, fmt::format_context& ctx) const {
        // Raises the count before printing it, so the first formatting gives "1".
        return fmt::formatter<int>::format(++*f.count, ctx);
    }
};

namespace {

struct Seen {
    LogLevel level;
    std::string message;
    const Object* context;
};

class LogFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        stderrLevel_ = Logger::StderrLevel();
    }
    void TearDown() override {
        // The sink holds this fixture's address, so it must be removed before the fixture is gone.
        StopListening();
        Logger::SetStderrLevel(stderrLevel_);
        Engine::Reset();
    }
    void Listen() {
        sink_ = Logger::AddSink([this](const LogEntry& e) {
            seen.push_back({e.level, std::string(e.message), e.context});
        });
    }
    void StopListening() {
        // 0 stands for no sink, which lets TearDown call this whether or not a test listened.
        if (sink_ != 0) Logger::RemoveSink(sink_);
        sink_ = 0;
    }

    std::vector<Seen> seen;

private:
    int sink_ = 0;
    LogLevel stderrLevel_ = LogLevel::Info;
};

TEST_F(LogFormatTest, EachLevelReachesTheSinksFormattedWithItsContext) {
    auto* crate = GameObject::Create("crate");
    Listen();
    LogFormat("loaded {} in {:.2f} s", "Boot", 1.236);
    LogWarningFormat(crate, "{} holds {} of {}", crate->name(), 3, 4u);
    LogErrorFormat("{:>5}|{:x}|{}", true, 255, std::string_view("end"));
    LogFormat("no arguments {{}}");

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].level, LogLevel::Info);
    EXPECT_EQ(seen[0].message, "loaded Boot in 1.24 s");
    EXPECT_EQ(seen[0].context, nullptr);
    EXPECT_EQ(seen[1].level, LogLevel::Warning);
    EXPECT_EQ(seen[1].message, "crate holds 3 of 4");
    EXPECT_EQ(seen[1].context, crate);
    EXPECT_EQ(seen[2].level, LogLevel::Error);
    EXPECT_EQ(seen[2].message, " true|ff|end");
    EXPECT_EQ(seen[3].message, "no arguments {}");
}

TEST_F(LogFormatTest, ALineNobodyReadsIsNeverFormatted) {
    int count = 0;
    // Info and Warning both fall below this, so without a sink neither line has a reader.
    Logger::SetStderrLevel(LogLevel::Error);
    LogFormat("{}", Formatted{&count});
    LogWarningFormat("{}", Formatted{&count});
    EXPECT_EQ(count, 0) << "stderr drops these levels and no sink listens";

    Listen();
    LogFormat("{}", Formatted{&count});
    EXPECT_EQ(count, 1) << "a sink sees every level";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, "1");
}

}  // namespace
