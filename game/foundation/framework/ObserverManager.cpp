/*
 * Stores each topic's argument type and subscribers in a hash map, with topicOrder as a parallel
 * list of the same topics. Both change together: a first subscription adds to both, and removing
 * the last one erases from both, after which the topic may return with another argument type.
 * Notify and NotifyAsync read the map through Snapshot, whose copied shared pointers keep a
 * callback alive even if it is removed during delivery; what a subscriber throws ends up in
 * ReportError.
 */
#include "game/foundation/framework/ObserverManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/text/Format.h"

namespace MainGame::Services {

VL_COMPONENT(ObserverManager);

void ObserverManager::Initial() { instance = this; }

void ObserverManager::AddObserverOf(const std::string& topic, Interfaces::ObserverArgType type,
                                    std::shared_ptr<ObserverBase> callback) {
    auto it = dictObserver.find(topic);
    if (it == dictObserver.end()) {
        dictObserver.emplace(topic, Topic{std::move(type), {std::move(callback)}});
        topicOrder.push_back(topic);
        return;
    }
    // Compares the type_info objects, not their addresses, since one type may have more than one
    // type_info. One type per topic is what makes the static_cast to Observer<T> in Call valid.
    if (*it->second.type.type != *type.type) {
        vl::LogError(vl::Format("ObserverManager: Topic '{0}' type mismatch. Expected {1}, got {2}", topic,
                                it->second.type.name, type.name));
        return;
    }
    it->second.observers.push_back(std::move(callback));
}

void ObserverManager::RemoveObserverOf(const std::string& topic, const Interfaces::ObserverArgType& type,
                                       const ObserverBase& callback) {
    auto it = dictObserver.find(topic);
    if (it == dictObserver.end() || *it->second.type.type != *type.type) return;
    auto& list = it->second.observers;
    // The latest subscription of an equal callback goes, as removing a subscriber added twice removes
    // one of the two.
    for (auto r = list.rbegin(); r != list.rend(); ++r) {
        if ((*r)->SameAs(callback)) {
            // A reverse iterator's base() is one past its element, hence the std::next: for a
            // match at index 2 of 3, r.base() is the end and std::next(r).base() is index 2. The
            // erase invalidates r, so the loop must stop here.
            list.erase(std::next(r).base());
            break;
        }
    }
    if (list.empty()) {
        dictObserver.erase(it);
        topicOrder.erase(std::find(topicOrder.begin(), topicOrder.end(), topic));
    }
}

std::vector<std::shared_ptr<ObserverBase>> ObserverManager::Snapshot(
    const std::string& topic, const Interfaces::ObserverArgType& type) const {
    auto it = dictObserver.find(topic);
    if (it == dictObserver.end()) return {};
    if (*it->second.type.type != *type.type) {
        vl::LogError(vl::Format("ObserverManager: Topic '{0}' type mismatch. Expected {1}, got {2}", topic,
                                it->second.type.name, type.name));
        return {};
    }
    return it->second.observers;
}

void ObserverManager::ReportError(const std::string& topic, const ObserverBase& subscriber,
                                  std::exception_ptr error, bool async) {
    std::string what = "unknown error";
    // Rethrowing is the way to read an exception_ptr; anything not derived from std::exception
    // keeps the "unknown error" text.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    vl::LogError(vl::Format(async ? "Observer Async Error on topic {0}, subscriber {1}: {2}"
                                  : "Observer Error on topic {0}, subscriber {1}: {2}",
                            topic, subscriber.name(), what));
}

void ObserverManager::DebugListObservers() const {
    for (const std::string& topic : topicOrder) {
        const Topic& t = dictObserver.at(topic);
        vl::Log(vl::Format("Topic {0} có {1} observers", topic, static_cast<int>(t.observers.size())));
    }
}

void ObserverManager::Cleanup() {
    for (auto it = dictObserver.begin(); it != dictObserver.end();) {
        auto& list = it->second.observers;
        // Free functions and methods of plain objects have no owner, so they never expire and stay
        // until RemoveObserver.
        std::erase_if(list, [](const std::shared_ptr<ObserverBase>& o) { return o->expired(); });
        if (list.empty()) {
            // Must come before the map erase, which destroys the key that it->first refers to.
            topicOrder.erase(std::find(topicOrder.begin(), topicOrder.end(), it->first));
            it = dictObserver.erase(it);
        } else {
            ++it;
        }
    }
}

int ObserverManager::ObserverCount(const std::string& topic) const {
    auto it = dictObserver.find(topic);
    return it == dictObserver.end() ? 0 : static_cast<int>(it->second.observers.size());
}

}  // namespace MainGame::Services
