#pragma once
// INotificationManager: asks for notification permission and registers the game's notification
// channels. The game schedules nothing; the game manager makes a new manager two seconds after each
// scene start and runs its channel check as a routine of its own.
//
// `Create` is how a caller makes one without linking the notification library: the notification
// manager (NotificationManager) installs its factory there. Empty until then; callers log and go on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/async/Routine.h"

namespace MainGame::Services::Interfaces {

class INotificationManager {
public:
    // A new manager, its notification setting record loaded.
    inline static std::function<std::unique_ptr<INotificationManager>()> Create;

    virtual ~INotificationManager() = default;

    // The permission request and channel registration, for the caller to run on its own host. The
    // manager must outlive the routine.
    virtual vl::Routine CheckRegisterNotificationChannel() = 0;
    // The first character in upper case, the rest as it is; "" stays "".
    virtual std::string FirstCharToUpper(std::string_view inputString) = 0;
    virtual void ScheduleNotification(const std::string& channelId, const std::string& title,
                                      const std::string& body, std::int64_t minuteRemind,
                                      bool cancelOldNotification) = 0;
};

}  // namespace MainGame::Services::Interfaces
