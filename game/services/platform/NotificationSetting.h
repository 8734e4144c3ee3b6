#pragma once
// NotificationSetting: the game's notification channel ids, a configuration record loaded by name
// ("NotificationSetting", assets/NotificationSetting.json).
#include <memory>
#include <string>
#include <vector>

namespace MainGame::Services::Notification {

struct NotificationSetting {
    std::vector<std::string> TopicRegister{"general"};  // channel ids, registered in this order

    static constexpr const char* kResourcePath = "NotificationSetting";

    // The shared record; null with `error` set when the file is missing, malformed or of another kind.
    static std::shared_ptr<const NotificationSetting> Load(std::string& error);
};

}  // namespace MainGame::Services::Notification
