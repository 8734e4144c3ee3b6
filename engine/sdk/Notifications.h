#pragma once
// Local notifications: the permission request, channels and scheduled notifications. Nothing is shown
// headless; what was registered and scheduled can be read back.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/sdk/SdkTypes.h"

namespace vl {

// The platform's importance levels; 3 is the default.
enum class Importance : int { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::string group;
    bool operator==(const NotificationChannel&) const = default;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    DateTime fireTime;  // UTC
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    Notification notification;
};

// The player's answer arrives in a later frame; poll status().
class PermissionRequest {
public:
    PermissionStatus status() const { return status_; }
    void set_status(PermissionStatus s) { status_ = s; }  // SDK side

private:
    PermissionStatus status_ = PermissionStatus::RequestPending;
};

class INotifications {
public:
    virtual ~INotifications() = default;
    // A request made after the player has answered gets the same answer in the next frame.
    virtual std::shared_ptr<const PermissionRequest> RequestPermission() = 0;
    virtual PermissionStatus permissionStatus() const = 0;
    // Registering an id again updates that channel.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual std::vector<NotificationChannel> Channels() const = 0;
    // Returns the notification's id, or -1 (logged) without permission or on an unregistered channel.
    virtual int SendNotification(const Notification& notification, std::string_view channelId) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

}  // namespace vl
