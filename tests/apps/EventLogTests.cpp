// The runner's --events file when it can no longer be written.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"

namespace vl {
namespace {

TEST(EventLog, AFullDiskIsOneErrorNotLinesDroppedUnseen) {
    std::string error;
    ASSERT_TRUE(OpenEventLog("/dev/full", error)) << error;
    LogCapture log;
    for (int i = 0; i < 5; ++i) Sdk::WriteEvent("scene", "Level " + std::to_string(i));
    CloseEventLog();
    EXPECT_EQ(log.Count("event log"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No space left on device"));
    EXPECT_EQ(Sdk::Events().size(), 5u) << "the events themselves are kept";
}

}  // namespace
}  // namespace vl
