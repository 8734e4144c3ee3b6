#pragma once
// NotificationManager: asks for notification permission and registers the channels of the record
// "NotificationSetting". The library installs it in INotificationManager::Create when it loads, so the
// game manager's check two seconds after each scene start makes one of these.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/foundation/ports/INotificationManager.h"
#include "game/services/platform/NotificationSetting.h"

namespace MainGame::Services::Notification {

class NotificationManager final : public Interfaces::INotificationManager {
public:
    static constexpr const char* kSmallIcon = "icon_notification_small";
    static constexpr const char* kLargeIcon = "icon_notification_large";

    // Loads the record; a missing or broken one is logged and the built-in ids ("general") are used.
    NotificationManager();

    // Puts NotificationManager in INotificationManager::Create (done once when the library loads).
    static void Install();

    // Remote "remind_notification" off: one frame's wait first. Then the permission request, polled frame
    // by frame; allowed: every id of the record registered (again: the platform updates it).
    vl::Routine CheckRegisterNotificationChannel() override;
    std::string FirstCharToUpper(std::string_view inputString) override;
    void ScheduleNotification(const std::string& channelId, const std::string& title, const std::string& body,
                              std::int64_t minuteRemind, bool cancelOldNotification) override;

    // "daily_reward" -> "Daily Reward": the parts between "_" with their first letters raised.
    std::string ChannelName(std::string_view id);

private:
    std::shared_ptr<const NotificationSetting> _notificationSetting;
};

}  // namespace MainGame::Services::Notification
