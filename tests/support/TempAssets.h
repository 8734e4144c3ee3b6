#pragma once
// A throwaway assets folder for data-driven tests: Resources reads from it while the object lives; the
// previous root comes back, the cache is dropped and the folder removed when it goes.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/data/Resources.h"

namespace vl::test {

class TempAssets {
public:
    explicit TempAssets(const std::string& prefix = "vl-assets") : previousRoot_(Resources::Root()) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        dir_ = pattern;
        Resources::SetRoot(dir_.string());
    }
    ~TempAssets() {
        Resources::SetRoot(previousRoot_);
        Resources::ClearCache();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes `text` to `relativePath` (with its extension) under the folder, making parent folders.
    void Write(const std::string& relativePath, const std::string& text) const {
        auto p = dir_ / relativePath;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::string previousRoot_;
    std::filesystem::path dir_;
};

}  // namespace vl::test
