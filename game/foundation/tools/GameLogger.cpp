/*
 * Passes errors and exceptions to the engine log and discards the two quieter levels. The coloured
 * prefix is built in one helper that only the error path calls, so an exception entry carries the
 * bare message.
 */
#include "game/foundation/tools/GameLogger.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/text/Format.h"

namespace MainGame::Services::Utils {

void GameLogger::Log(std::string_view) {}

void GameLogger::LogWarning(std::string_view) {}

void GameLogger::LogError(std::string_view message) { vl::LogError(GetLogMessage(message, "red")); }

void GameLogger::LogException(std::string_view message) {
    vl::LogException(std::runtime_error(std::string(message)));
}

std::string GameLogger::GetLogMessage(std::string_view message, std::string_view color) {
    return vl::Format("<color={0}><b><size=14>GameLog:</size></b></color> {1}", color, message);
}

}  // namespace MainGame::Services::Utils
