/*
 * Turns resource paths such as "Course/CheckPoint" into templates and records read from JSON under
 * a root folder, and keeps the results in one process-wide cache. The Resources functions check
 * the cache and the disk, then hand over to TemplateForData or RecordForData, which throw
 * DataError; the loaders turn that into a null result plus a message. Reading a template can lead
 * back into these functions for the templates and records it names, so the shared state also
 * tracks what is being read and what to drop if the outermost read fails.
 */
#include "engine/data/Resources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/data/Loader.h"
#include "engine/data/ResourcesInternal.h"
#include "engine/json/Json.h"
#include "engine/text/Excerpt.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

// Holds either a template or a record: recordType is null for a template and set for a record,
// which is how lookups tell them apart.
struct Entry {
    TemplateRef tpl;
    std::shared_ptr<const void> record;
    const RecordInfo* recordType = nullptr;
};

struct State {
    std::string root = "assets";
    std::unordered_map<std::string, Entry> cache;
    // Filled by List alone; an empty type marks a file that could not be read.
    std::unordered_map<std::string, std::string> fileTypes;  // resource path -> "$type"
    // Serves only to spell out the chain in the self-instantiation message; the cycle itself is
    // noticed through a cached template that is not ready.
    std::vector<std::string> reading;                        // templates being read, outermost first
    std::vector<std::string> added;                          // paths cached since the outermost read began
    // Counts nested template reads. Record reads do not raise it.
    int depth = 0;
};

State& S() {
    static State s;
    return s;
}

// "a/b" -> false for paths that would leave the assets folder or name no file.
bool ValidPath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.back() == '/') return false;
    std::size_t start = 0;
    // Checks each part between slashes, so "a/../b" fails at its second part and "a//b" at the
    // empty one.
    while (start <= p.size()) {
        std::size_t slash = p.find('/', start);
        std::string_view part =
            p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string FullPath(const std::string& path) { return S().root + "/" + path + ".json"; }

// A resource path in a message, cut: it may be anything a caller or a file passed in. Resource paths are
// short ("Course/CheckPoint"), so the cut is shorter than a file path's.
std::string Quoted(std::string_view path) { return "\"" + PathExcerpt(path, kPathExcerptBytes / 2) + "\""; }

// An outermost read that failed takes everything first cached during it along: those may hold the
// broken template (a field naming a template still being read).
struct ReadScope {
    bool ok = false;
    ReadScope() {
        if (S().depth++ == 0) S().added.clear();
    }
    ~ReadScope() {
        if (--S().depth == 0) {
            if (!ok) {
                for (const std::string& p : S().added) S().cache.erase(p);
            }
            S().added.clear();
        }
    }
};

}  // namespace

namespace data {

// A file that does not exist is not an error to fs::exists, so Unknown means the lookup itself
// failed, for example on a folder that may not be searched.
FileState StatFile(const std::string& file, std::string& reason) {
    std::error_code ec;
    const bool found = fs::exists(file, ec);
    if (ec) {
        reason = ec.message();
        return FileState::Unknown;
    }
    return found ? FileState::Present : FileState::Missing;
}

// `missing` is set only when the lookup found no file, which lets callers word that case
// themselves; any other failure leaves it false with the reason in `error`.
bool ReadDataFile(const std::string& file, std::string& text, std::string& error, bool& missing) {
    missing = false;
    std::string reason;
    switch (StatFile(file, reason)) {
        case FileState::Missing:
            missing = true;
            error = PathExcerpt(file) + " is missing";
            return false;
        case FileState::Unknown:
            error = PathExcerpt(file) + ": cannot be read (" + reason + ")";
            return false;
        case FileState::Present:
            break;
    }
    if (ReadTextFile(file, text, error)) return true;
    // The reader's error starts with the whole path.
    if (error.starts_with(file)) error = PathExcerpt(file) + error.substr(file.size());
    return false;
}

// `asInstance` says the caller needs the finished template. Without it, a template still being
// read is returned as it stands, so a field may refer back to a template that encloses it.
TemplateRef TemplateForData(const std::string& path, bool asInstance, const std::string& where) {
    State& s = S();
    if (!ValidPath(path)) throw DataError(where + ": not a resource path: " + Quoted(path));
    if (auto it = s.cache.find(path); it != s.cache.end()) {
        if (!it->second.tpl) throw DataError(where + ": " + Quoted(path) + " is a record, not a template");
        if (it->second.tpl->ready() || !asInstance) return it->second.tpl;
        std::string chain;
        // Starts the chain at the repeated template, not at the outermost one: with X, A, B being
        // read and A asked for again, the message shows A -> B -> A.
        auto first = std::find(s.reading.begin(), s.reading.end(), path);
        for (auto r = first; r != s.reading.end(); ++r) chain += Quoted(*r) + " -> ";
        chain += Quoted(path);
        throw DataError(where + ": template " + Quoted(path) + " instantiates itself (" + chain + ")");
    }
    std::string text, error;
    bool missing = false;
    const std::string file = FullPath(path);
    if (!ReadDataFile(file, text, error, missing)) {
        if (missing)
            throw DataError(where + ": missing template " + Quoted(path) + " (no file " + PathExcerpt(file) +
                            ")");
        throw DataError(where + ": " + error);
    }
    ReadScope scope;
    auto tpl = std::make_shared<Template>(path);
    // Cached before parsing, so that a nested request for the same path finds this unfinished
    // entry instead of reading the file again without end.
    s.cache[path] = Entry{tpl, nullptr, nullptr};
    s.added.push_back(path);
    s.reading.push_back(path);
    try {
        tpl->SetFile(ReadTemplate(text, path + ".json"));
    } catch (const DataError& e) {
        s.reading.pop_back();
        s.cache.erase(path);
        // Each level puts its own place in front, so an error deep inside reads from the outermost
        // request down to the faulty spot.
        throw DataError(where + ": in template " + Quoted(path) + ": " + e.what());
    }
    s.reading.pop_back();
    // Reached only when nothing threw. Of nested scopes, only the outermost one's flag decides
    // whether the added entries stay.
    scope.ok = true;
    return tpl;
}

std::shared_ptr<const void> RecordForData(const RecordInfo& info, const std::string& path,
                                          const std::string& where) {
    State& s = S();
    if (!ValidPath(path)) throw DataError(where + ": not a resource path: " + Quoted(path));
    if (auto it = s.cache.find(path); it != s.cache.end()) {
        // Types are compared by address, so a record type must be described by one and the same
        // RecordInfo object in every call.
        if (it->second.recordType != &info)
            throw DataError(
                where + ": " + Quoted(path) + " is " +
                (it->second.tpl ? std::string("a template") : "a " + it->second.recordType->name) +
                ", not a " + info.name);
        return it->second.record;
    }
    std::string text, error;
    bool missing = false;
    const std::string file = FullPath(path);
    if (!ReadDataFile(file, text, error, missing)) {
        if (missing)
            throw DataError(where + ": missing " + info.name + " " + Quoted(path) + " (no file " +
                            PathExcerpt(file) + ")");
        throw DataError(where + ": " + error);
    }
    std::shared_ptr<const void> rec;
    try {
        rec = ReadRecord(info, text, path + ".json");
    } catch (const DataError& e) {
        throw DataError(where + ": in " + info.name + " " + Quoted(path) + ": " + e.what());
    }
    // Stored only after a successful read, so a failed record leaves no entry and the next request
    // tries again.
    s.cache[path] = Entry{nullptr, rec, &info};
    // Inside a template read the record may refer to that unfinished template, so it has to be
    // dropped too if the read fails.
    if (s.depth > 0) s.added.push_back(path);
    return rec;
}

}  // namespace data

namespace Resources {

void SetRoot(std::string assetsDir) {
    while (assetsDir.size() > 1 && assetsDir.back() == '/') assetsDir.pop_back();
    S().root = std::move(assetsDir);
    // Cache keys do not include the root, so entries from the old folder would otherwise answer
    // for the new one.
    ClearCache();
}

const std::string& Root() { return S().root; }

void ClearCache() {
    S().cache.clear();
    S().fileTypes.clear();
}

// Null with an empty `error` means the file is missing; null with a message means it failed to
// load. The message is logged only when the caller passed no string to receive it.
TemplateRef LoadTemplate(std::string_view path, std::string* error) {
    std::string own;
    std::string& out = error ? *error : own;
    out.clear();
    std::string p(path);
    if (auto it = S().cache.find(p); it != S().cache.end() && it->second.tpl && it->second.tpl->ready())
        return it->second.tpl;
    // A missing file is the caller's to judge and logs nothing; one that cannot even be looked up is an
    // error, which TemplateForData reports.
    std::string reason;
    if (ValidPath(p) && data::StatFile(FullPath(p), reason) == data::FileState::Missing) return nullptr;
    try {
        return data::TemplateForData(p, true, "Resources.Load(" + Quoted(p) + ")");
    } catch (const data::DataError& e) {
        out = e.what();
        if (!error) LogError(out);
        return nullptr;
    }
}

std::shared_ptr<const void> LoadRecord(const RecordInfo& type, std::string_view path, std::string& error) {
    error.clear();
    std::string p(path);
    std::string reason;
    // An invalid path skips this shortcut so that RecordForData reports it, and a cached record is
    // served without looking at the disk.
    if (ValidPath(p) && !S().cache.count(p) &&
        data::StatFile(FullPath(p), reason) == data::FileState::Missing)
        return nullptr;
    try {
        return data::RecordForData(type, p, "Resources.Load(" + Quoted(p) + ")");
    } catch (const data::DataError& e) {
        error = e.what();
        return nullptr;
    }
}

std::vector<std::string> List(std::string_view folder, std::string_view type) {
    std::vector<std::string> out;
    std::string dir = S().root;
    std::string prefix;
    if (!folder.empty()) {
        // Trailing slashes are dropped first, so "/" becomes empty and lists the whole root, while
        // any other invalid folder gives an empty list.
        std::string f(folder);
        while (!f.empty() && f.back() == '/') f.pop_back();
        if (!f.empty() && !ValidPath(f)) return out;
        if (!f.empty()) {
            dir += "/" + f;
            prefix = f + "/";
        }
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    // A failure to open or advance ends the walk, and what was found until then is still returned.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::string rel = fs::relative(it->path(), dir, ec).generic_string();
        if (ec) continue;
        // Cuts the five characters of ".json": listing "Course", the file "Sub/CheckPoint.json"
        // becomes "Course/Sub/CheckPoint".
        std::string resource = prefix + rel.substr(0, rel.size() - 5);
        auto known = S().fileTypes.find(resource);
        // Each file is opened once and its type remembered until ClearCache, so a later change of
        // "$type" on disk goes unnoticed until then.
        if (known == S().fileTypes.end()) {
            std::string text, error;
            std::string t =
                data::ReadTextFile(it->path().string(), text, error) ? json::PeekType(text) : std::string();
            known = S().fileTypes.emplace(resource, std::move(t)).first;
        }
        if (known->second == type) out.push_back(resource);
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace Resources
}  // namespace vl
