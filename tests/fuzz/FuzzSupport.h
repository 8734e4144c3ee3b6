#pragma once
// What the fuzz targets share: a silent log, a check that stops the run loudly (libFuzzer keeps the input
// that tripped it), and one scratch folder per process for targets that read files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace vl::fuzz {

// Call first in every entry point: the inputs are meant to be refused, and a log line each would
// drown the fuzzer's own report.
inline void Quiet() {
    static const bool quiet = [] {
        Logger::SetStderrLevel(LogLevel::None);
        return true;
    }();
    (void)quiet;
}

// A broken promise of the code under test: abort, so the input is kept as a crash.
inline void Check(bool ok, std::string_view what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// A fresh folder under the system's temporary one, removed when the process ends.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vaultline-fuzz-XXXXXX").string();
        Check(mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Empties the folder, for a target that wants each input to start from nothing.
    void Clear() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path_, ec))
            std::filesystem::remove_all(e, ec);
    }
    // Writes `bytes` to `name` inside the folder and gives its path.
    std::string Write(const std::string& name, std::string_view bytes) const {
        const std::string file = (path_ / name).string();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Check(static_cast<bool>(out), "cannot write a scratch file");
        return file;
    }

private:
    std::filesystem::path path_;
};

}  // namespace vl::fuzz
