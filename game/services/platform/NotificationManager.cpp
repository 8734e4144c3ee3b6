/*
 * Registers the notification channels once the player allows notifications, and hands timed
 * notifications to the platform. It also installs itself as the factory behind
 * INotificationManager, so callers can create it through the interface. The constructor makes sure
 * a setting object exists, which the channel registration then uses without a null test.
 */
#include "game/services/platform/NotificationManager.h"

#include <cctype>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/Sdk.h"
#include "game/services/analytics/ConfigConstants.h"

namespace MainGame::Services::Notification {

namespace {
// The comma expression runs Install while this file's static objects are initialised, then yields
// true as the constant's value.
const bool kInstalled = (NotificationManager::Install(), true);
}

void NotificationManager::Install() {
    (void)kInstalled;
    // Each call of the factory builds a separate manager, owned by the caller. Running Install
    // again only assigns an equivalent factory.
    Interfaces::INotificationManager::Create = [] { return std::make_unique<NotificationManager>(); };
}

NotificationManager::NotificationManager() {
    std::string error;
    _notificationSetting = NotificationSetting::Load(error);
    if (!_notificationSetting) {
        vl::LogErrorFormat("NotificationManager: {}; the built-in channel ids are used", error);
        // A default-constructed setting takes the place of the one that failed to load.
        _notificationSetting = std::make_shared<const NotificationSetting>();
    }
}

vl::Routine NotificationManager::CheckRegisterNotificationChannel() {
    // Off, the switch only costs a frame: the channels are registered either way, since what it governs
    // is reminders and the game schedules none.
    const bool remind = vl::Sdk::RemoteConfig()
                            .GetValue(Analytics::ConfigConstants::KeyEnableRemindNotification)
                            .BooleanValue();
    if (!remind) co_await vl::NextFrame{};

    vl::INotifications& notifications = vl::Sdk::Notifications();
    std::shared_ptr<const vl::PermissionRequest> request = notifications.RequestPermission();
    while (request->status() == vl::PermissionStatus::RequestPending) co_await vl::NextFrame{};
    // Any answer other than Allowed ends the routine before a single channel is registered.
    if (request->status() != vl::PermissionStatus::Allowed) co_return;

    for (const std::string& id : _notificationSetting->TopicRegister) {
        vl::NotificationChannel channel;
        channel.id = id;
        channel.name = ChannelName(id);
        channel.description = channel.name + " notifications";
        channel.importance = vl::Importance::Default;
        notifications.RegisterChannel(channel);
    }
}

// Turns an id into a readable name: for "daily_reward" the first "_" is at 5, giving "Daily"; the
// next part starts at 6, so a space and "Reward" follow. An empty id gives an empty name, and two
// underscores in a row give two spaces.
std::string NotificationManager::ChannelName(std::string_view id) {
    std::string name;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = id.find('_', start);
        if (start > 0) name += ' ';
        // With no further underscore, npos as the length takes the rest of the id. After a
        // trailing underscore `start` equals the size, which substr accepts and answers with an
        // empty part.
        name += FirstCharToUpper(id.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return name;
}

std::string NotificationManager::FirstCharToUpper(std::string_view inputString) {
    std::string out(inputString);
    // The cast is needed because toupper is undefined for negative values other than EOF, which a
    // signed char can hold.
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

void NotificationManager::ScheduleNotification(const std::string& channelId, const std::string& title,
                                               const std::string& body, std::int64_t minuteRemind,
                                               bool cancelOldNotification) {
    vl::INotifications& notifications = vl::Sdk::Notifications();
    // Cancels across the board, not only on `channelId`, and does so before sending so that the
    // new notification is not cancelled with the old ones.
    if (cancelOldNotification) notifications.CancelAllNotifications();
    vl::Notification notification;
    notification.title = title;
    notification.text = body;
    notification.smallIcon = kSmallIcon;
    notification.largeIcon = kLargeIcon;
    // Counted from the moment of this call in UTC: 90 means an hour and a half from now.
    notification.fireTime = vl::DateTime::UtcNow().AddMinutes(static_cast<double>(minuteRemind));
    notifications.SendNotification(notification, channelId);
}

}  // namespace MainGame::Services::Notification
