#pragma once
// The engine log: every line goes to stderr (filtered by level) and to every registered sink, so tests
// and tools can capture what the game printed.
#include <fmt/core.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

class Object;

enum class LogLevel : std::uint8_t { Info, Warning, Error, Exception, None };

struct LogEntry {
    LogLevel level;
    std::string_view message;
    const Object* context;  // may be null
};

using LogSink = std::function<void(const LogEntry&)>;

namespace Logger {
// Returns an id for RemoveSink. Sinks see every line whatever the stderr level.
int AddSink(LogSink sink);
void RemoveSink(int id);
// Lines below this level are not printed to stderr (default Info; LogLevel::None silences stderr).
void SetStderrLevel(LogLevel level);
LogLevel StderrLevel();
// "info", "warning", "error", "exception", "none"; false for anything else.
bool ParseLevel(std::string_view text, LogLevel& out);
void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
// Formats, then writes; when no sink listens and stderr drops the level, it does not format at all.
void WriteFormatted(LogLevel level, const Object* context, fmt::string_view format, fmt::format_args args);
}  // namespace Logger

inline void Log(std::string_view message, const Object* context = nullptr) {
    Logger::Write(LogLevel::Info, message, context);
}
inline void LogWarning(std::string_view message, const Object* context = nullptr) {
    Logger::Write(LogLevel::Warning, message, context);
}
inline void LogError(std::string_view message, const Object* context = nullptr) {
    Logger::Write(LogLevel::Error, message, context);
}
// The formatting forms: LogFormat("loaded {} in {:.2f} s", name, seconds), with the format string
// checked against the arguments when the call compiles. The context object, when there is one, comes
// first: LogErrorFormat(this, "{}: no clip", name).
template <class... Args>
void LogFormat(fmt::format_string<Args...> format, Args&&... args) {
    Logger::WriteFormatted(LogLevel::Info, nullptr, format, fmt::make_format_args(args...));
}
template <class... Args>
void LogFormat(const Object* context, fmt::format_string<Args...> format, Args&&... args) {
    Logger::WriteFormatted(LogLevel::Info, context, format, fmt::make_format_args(args...));
}
template <class... Args>
void LogWarningFormat(fmt::format_string<Args...> format, Args&&... args) {
    Logger::WriteFormatted(LogLevel::Warning, nullptr, format, fmt::make_format_args(args...));
}
template <class... Args>
void LogWarningFormat(const Object* context, fmt::format_string<Args...> format, Args&&... args) {
    Logger::WriteFormatted(LogLevel::Warning, context, format, fmt::make_format_args(args...));
}
template <class... Args>
void LogErrorFormat(fmt::format_string<Args...> format, Args&&... args) {
    Logger::WriteFormatted(LogLevel::Error, nullptr, format, fmt::make_format_args(args...));
}
template <class... Args>
void LogErrorFormat(const Object* context, fmt::format_string<Args...> format, Args&&... args) {
    Logger::WriteFormatted(LogLevel::Error, context, format, fmt::make_format_args(args...));
}

// Logs the exception's type-independent text; `where` names the hook or routine that threw.
void LogException(const std::exception& e, std::string_view where = {}, const Object* context = nullptr);
void LogException(std::exception_ptr e, std::string_view where = {}, const Object* context = nullptr);

// Captures every line while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string message;
    };
    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;  // any line containing text
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int id_;
};

}  // namespace vl
