#pragma once
// A template (prefab): a hierarchy of objects read from assets/<resource path>.json, checked when it is
// loaded and built again by every Instantiate. Shared and immutable once loaded.
#include <memory>
#include <string>

namespace vl {

namespace data {
struct FileDesc;
struct ObjectDesc;
}  // namespace data

class Template {
public:
    explicit Template(std::string path);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& path() const { return path_; }  // resource path, "UI/LobbyScreen"
    const std::string& name() const;                   // the root object's name ("" until read)
    // False while it is still being read (a template may name itself in a field) or when reading failed.
    bool ready() const { return ready_; }

    // Loader and Instantiate internals.
    const data::FileDesc& file() const { return *file_; }
    const data::ObjectDesc& root() const;
    void SetFile(std::unique_ptr<data::FileDesc> file);

private:
    std::string path_;
    std::unique_ptr<data::FileDesc> file_;
    bool ready_ = false;
};

}  // namespace vl
