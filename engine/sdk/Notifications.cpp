// The simulated local-notification service.
#include "engine/sdk/Notifications.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/sdk/SdkInternal.h"

namespace vl::sdk_detail {
namespace {

// Keeps the permission state, the registered channels and the scheduled notifications in memory
// for reading back. Posting depends on two earlier steps: a permission request whose delivered
// answer is Allowed, and registration of the channel. If either is missing, SendNotification logs
// it and refuses. An answer to a permission request arrives through a queued callback, while
// channels and notifications change during the call itself.
constexpr const char* kSdk = "notifications";

class SimNotifications final : public INotifications {
public:
    std::shared_ptr<const PermissionRequest> RequestPermission() override {
        RecordCall(kSdk, "RequestPermission");
        auto request = std::make_shared<PermissionRequest>();
        // Once answered, the platform answers again without asking the player.
        const bool answered = status_ == PermissionStatus::Allowed || status_ == PermissionStatus::Denied;
        // Chosen at the call, not at delivery, so a scenario change while the player decides has
        // no effect on this request.
        const PermissionStatus answer = answered ? status_ : Scenario().notifications.permission;
        if (!answered) status_ = PermissionStatus::RequestPending;
        // A weak reference lets the caller drop the request: status_ is still updated, and only
        // the request's own status is skipped.
        std::weak_ptr<PermissionRequest> weak = request;
        Deliver(answered ? 0.0 : Scenario().notifications.permissionLatency, [this, weak, answer] {
            status_ = answer;
            RecordCallback(kSdk, "OnPermission", std::string("status=") + ToString(answer));
            if (auto r = weak.lock()) r->set_status(answer);
        });
        return request;
    }

    PermissionStatus permissionStatus() const override { return status_; }

    void RegisterChannel(const NotificationChannel& channel) override {
        RecordCall(kSdk, "RegisterChannel",
                   "id=" + Quote(channel.id) + " name=" + Quote(channel.name) +
                       " description=" + Quote(channel.description) +
                       " importance=" + std::to_string(static_cast<int>(channel.importance)));
        // An existing channel is overwritten in place, so ids stay unique and Channels keeps the
        // order of first registration.
        auto it = std::find_if(channels_.begin(), channels_.end(),
                               [&](const auto& c) { return c.id == channel.id; });
        if (it != channels_.end()) {
            *it = channel;
        } else {
            channels_.push_back(channel);
        }
    }

    std::vector<NotificationChannel> Channels() const override { return channels_; }

    int SendNotification(const Notification& n, std::string_view channelId) override {
        RecordCall(kSdk, "SendNotification",
                   "channel=" + Quote(channelId) + " title=" + Quote(n.title) +
                       " fireTime=" + n.fireTime.ToIsoString());
        // RequestPending is refused as well; only a delivered Allowed passes.
        if (status_ != PermissionStatus::Allowed) {
            LogWarning("Notifications: no permission to post " + Quote(n.title));
            return -1;
        }
        const bool known =
            std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channelId; });
        if (!known) {
            LogError("Notifications: channel " + Quote(channelId) + " is not registered; " + Quote(n.title) +
                     " is not posted");
            return -1;
        }
        // Incremented before use, so the first id is 1 and differs from the -1 of a refusal.
        scheduled_.push_back({++nextId_, std::string(channelId), n});
        return nextId_;
    }

    void CancelAllNotifications() override {
        RecordCall(kSdk, "CancelAllNotifications");
        // nextId_ is kept, so earlier ids are not handed out again: after 1, 2 and a cancel, the
        // next is 3.
        scheduled_.clear();
    }

    std::vector<ScheduledNotification> Scheduled() const override { return scheduled_; }

private:
    PermissionStatus status_ = PermissionStatus::NotRequested;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    int nextId_ = 0;
};

}  // namespace

std::unique_ptr<INotifications> MakeNotifications() { return std::make_unique<SimNotifications>(); }

}  // namespace vl::sdk_detail
