#pragma once
// The runner's command line. Parsing never exits: it returns an error text that names the flag.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vl::runner {

struct Options {
    std::optional<int> frames;
    std::optional<double> seconds;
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
    std::vector<std::string> traces;   // --trace: names of the objects to trace, in flag order
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;   // empty on success
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace vl::runner
