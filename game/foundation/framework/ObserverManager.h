#pragma once
// ObserverManager: the persistent topic registry. It publishes itself as `instance` in Initial().
//
// Notify calls a topic's subscribers at once, in subscription order, each inside its own guard, on a
// snapshot (a subscriber may subscribe or unsubscribe while it runs). NotifyAsync takes the same
// snapshot and runs the subscribers one after the other on the engine thread in a later frame, through
// the main-thread queue, so the call returns before any of them runs.
#include <any>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/async/MainThread.h"
#include "engine/core/Object.h"
#include "game/foundation/framework/IObserverManager.h"
#include "game/foundation/framework/Singleton.h"

namespace MainGame::Services {

class ObserverManager final : public Utils::Singleton<ObserverManager>, public Interfaces::IObserverManager {
public:
    inline static vl::Ref<Interfaces::IObserverManager> instance;

    void Initial() override;

    // Nothing for a topic nobody subscribed to; a topic of another argument type is an error logged.
    template <class T>
    void Notify(const std::string& topic, const T& data) {
        auto subscribers = Snapshot(topic, Interfaces::ObserverArgType::Of<T>());
        for (const auto& s : subscribers) Call<T>(topic, *s, data, false);
    }
    void Notify(const std::string& topic, const char* data) { Notify<std::string>(topic, std::string(data)); }
    // The topic's subscribers of the untyped kind (Observer<std::any>), given an empty value.
    void Notify(const std::string& topic) { Notify<std::any>(topic, std::any{}); }

    template <class T>
    void NotifyAsync(const std::string& topic, T data) {
        auto subscribers = Snapshot(topic, Interfaces::ObserverArgType::Of<T>());
        if (subscribers.empty()) return;
        vl::MainThread::Post([topic, data = std::move(data), subscribers = std::move(subscribers)] {
            for (const auto& s : subscribers) Call<T>(topic, *s, data, true);
        });
    }
    void NotifyAsync(const std::string& topic, const char* data) { NotifyAsync<std::string>(topic, data); }

    // One info line per topic: "Topic <topic> có <count> observers".
    void DebugListObservers() const;
    // Drops subscribers whose owning object is gone, then every topic left without subscribers.
    void Cleanup();

    // Subscribers of a topic, 0 when there is no such topic.
    int ObserverCount(const std::string& topic) const;

protected:
    void AddObserverOf(const std::string& topic, Interfaces::ObserverArgType type,
                       std::shared_ptr<ObserverBase> callback) override;
    void RemoveObserverOf(const std::string& topic, const Interfaces::ObserverArgType& type,
                          const ObserverBase& callback) override;

private:
    struct Topic {
        Interfaces::ObserverArgType type;
        std::vector<std::shared_ptr<ObserverBase>> observers;
    };

    // The topic's subscribers now, or none (a type mismatch is logged).
    std::vector<std::shared_ptr<ObserverBase>> Snapshot(const std::string& topic,
                                                        const Interfaces::ObserverArgType& type) const;

    template <class T>
    static void Call(const std::string& topic, const ObserverBase& subscriber, const T& data, bool async) {
        if (subscriber.expired()) return;
        try {
            static_cast<const Observer<T>&>(subscriber)(data);
        } catch (...) {
            ReportError(topic, subscriber, std::current_exception(), async);
        }
    }
    static void ReportError(const std::string& topic, const ObserverBase& subscriber,
                            std::exception_ptr error, bool async);

    std::unordered_map<std::string, Topic> dictObserver;
    std::vector<std::string> topicOrder;  // first subscription order, for the debug listing
};

}  // namespace MainGame::Services
