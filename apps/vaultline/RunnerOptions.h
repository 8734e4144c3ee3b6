#pragma once
// The runner's command line. Parsing never exits: it returns an error text that names the flag.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vl::runner {

// The most frames one run may ask for, by --frames or by --seconds over --dt: a limit past it is a usage
// error, not a run that never ends.
inline constexpr long long kMaxFrames = 2'000'000'000;

struct Options {
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<long long> frameLimit;  // frames to run, from either; none: until the game quits
    double dt = 1.0 / 60.0;
    bool realtime = false;
    std::optional<std::uint32_t> seed;
    std::string logLevel = "info";
    std::string dataDir;
    std::string scene;
    std::string eventsFile;
    std::string sdkFile;
    std::string remoteFile;
    std::string inputFile;
    std::string assetsDir;
    std::vector<std::string> traces;  // --trace: names of the objects to trace, in flag order
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty on success
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace vl::runner
