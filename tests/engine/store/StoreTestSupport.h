#pragma once
// A temporary folder per test and small file helpers for the store tests.
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace vl::test {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vaultline-store-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Makes a file or folder read-only for the scope, so that it is read-only for this process even as root:
// root writes through file permissions with CAP_DAC_OVERRIDE, which is dropped from the effective set
// meanwhile (and raised again from the permitted set after).
class ReadOnlyScope {
public:
    explicit ReadOnlyScope(std::filesystem::path target) : target_(std::move(target)) {
        namespace fs = std::filesystem;
        before_ = fs::status(target_).permissions();
        fs::permissions(target_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        if (Capabilities(header_, caps_) && (caps_[0].effective & kOverride)) {
            auto lowered = caps_;
            lowered[0].effective &= ~kOverride;
            dropped_ = syscall(SYS_capset, &header_, lowered.data()) == 0;
        }
    }
    ~ReadOnlyScope() {
        if (dropped_) syscall(SYS_capset, &header_, caps_.data());
        std::error_code ec;
        std::filesystem::permissions(target_, before_, ec);
    }
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

private:
    static constexpr std::uint32_t kOverride = 1u << CAP_DAC_OVERRIDE;
    static bool Capabilities(__user_cap_header_struct& header, std::array<__user_cap_data_struct, 2>& caps) {
        header = {_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capget, &header, caps.data()) == 0;
    }

    std::filesystem::path target_;
    std::filesystem::perms before_{};
    __user_cap_header_struct header_{};
    std::array<__user_cap_data_struct, 2> caps_{};
    bool dropped_ = false;
};

}  // namespace vl::test
