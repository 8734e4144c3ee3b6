#pragma once
// The game's logger. Info and warning lines are silent by design: the services narrate their progress
// through them, and only errors reach the engine log, with a rich-text "GameLog:" prefix.
#include <string>
#include <string_view>

namespace MainGame::Services::Utils {

class GameLogger {
public:
    GameLogger() = delete;

    static void Log(std::string_view message);         // writes nothing
    static void LogWarning(std::string_view message);  // writes nothing
    // An engine error line: "<color=red><b><size=14>GameLog:</size></b></color> " + message.
    static void LogError(std::string_view message);
    // An engine exception entry for a new exception carrying the message.
    static void LogException(std::string_view message);

    static std::string GetLogMessage(std::string_view message, std::string_view color);
};

}  // namespace MainGame::Services::Utils
