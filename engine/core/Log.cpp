/*
 * Sends log lines to stderr, if their level passes the filter, and then to the registered sinks in
 * the order they were added. Formatted calls come in through WriteFormatted and exceptions through
 * LogException, and both end in Write, the one place that prints and delivers. They share one
 * LoggerState, created on first use. LogCapture is a sink tied to an object's lifetime, registered
 * by its constructor and removed by its destructor.
 */
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cstdio>
#include <iterator>
#include <vector>

#include "engine/core/Object.h"

namespace vl {
namespace {

struct SinkEntry {
    int id;
    LogSink sink;
};

struct LoggerState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Info;
    int depth = 0;  // a sink that logs must not recurse forever
};

LoggerState& State() {
    static LoggerState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Exception:
            return "exception: ";
        case LogLevel::None:
            break;
    }
    return "";
}

}  // namespace

namespace Logger {

int AddSink(LogSink sink) {
    auto& s = State();
    // Ids count up from 1, so removing a sink does not free its id for another.
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void RemoveSink(int id) {
    auto& sinks = State().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

void SetStderrLevel(LogLevel level) { State().stderrLevel = level; }
LogLevel StderrLevel() { return State().stderrLevel; }

// The match is exact and case-sensitive; `out` is left untouched on failure.
bool ParseLevel(std::string_view text, LogLevel& out) {
    static constexpr std::pair<std::string_view, LogLevel> names[] = {{"info", LogLevel::Info},
                                                                      {"warning", LogLevel::Warning},
                                                                      {"error", LogLevel::Error},
                                                                      {"exception", LogLevel::Exception},
                                                                      {"none", LogLevel::None}};
    for (const auto& [name, level] : names) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

void Write(LogLevel level, std::string_view message, const Object* context) {
    auto& s = State();
    // Relies on the order of LogLevel. None is the highest value, so a line written at level None
    // would pass the first test even with stderr silenced; the second test stops it.
    if (level >= s.stderrLevel && s.stderrLevel != LogLevel::None) {
        // A string_view need not end in a zero byte, so its length is passed along.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
    // A sink that logs re-enters here. Depths 0, 1 and 2 deliver; a fourth nested call still
    // prints to stderr but reaches no sink.
    if (s.depth > 2) return;
    ++s.depth;
    LogEntry entry{level, message, context};
    // Index loop: a sink may add or remove sinks while we deliver.
    for (std::size_t i = 0; i < s.sinks.size(); ++i) {
        s.sinks[i].sink(entry);
    }
    --s.depth;
}

void WriteFormatted(LogLevel level, const Object* context, fmt::string_view format, fmt::format_args args) {
    const auto& s = State();
    // Must stay the same test as in Write, or a line that Write would print could be dropped here.
    const bool printed = level >= s.stderrLevel && s.stderrLevel != LogLevel::None;
    if (!printed && s.sinks.empty()) return;
    fmt::memory_buffer line;  // short lines stay on the stack
    fmt::vformat_to(std::back_inserter(line), format, args);
    Write(level, std::string_view(line.data(), line.size()), context);
}

}  // namespace Logger

void LogException(const std::exception& e, std::string_view where, const Object* context) {
    std::string line;
    if (!where.empty()) {
        line.append(where);
        line.append(": ");
    }
    line.append(e.what());
    Logger::Write(LogLevel::Exception, line, context);
}

void LogException(std::exception_ptr e, std::string_view where, const Object* context) {
    try {
        // Rethrowing recovers the exception's type for the handlers below; `e` must not be null.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogException(ex, where, context);
    } catch (...) {
        std::string line(where);
        line.append(where.empty() ? "unknown exception" : ": unknown exception");
        Logger::Write(LogLevel::Exception, line, context);
    }
}

LogCapture::LogCapture() {
    // The lambda holds `this`, so a capture has to stay at one address. The text is copied because
    // the entry only views it.
    id_ = Logger::AddSink([this](const LogEntry& e) { lines_.push_back({e.level, std::string(e.message)}); });
}
LogCapture::~LogCapture() { Logger::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& l : lines_) {
        if (l.level == level && l.message.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_) {
        // Counts lines, not occurrences; an empty text matches each line.
        if (l.message.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace vl
