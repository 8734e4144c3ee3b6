#pragma once
// The callbacks of UI elements (a button's click, a slider's change). Two kinds of listener:
// persistent calls wired in data (a receiver called by name on an object or component), and listeners
// added in code. RemoveAllListeners drops only the code ones, so what data wired stays. An invoke runs
// the persistent calls first, then the code listeners in the order they were added; an exception in
// one is logged and the others still run. Copies carry only the persistent calls.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vl {

class GameObject;

// What a persistent call passes to its receiver: the event's own value, nothing, or a fixed value.
enum class PersistentListenerMode : std::uint8_t { EventDefined, Void, Bool, Int, Float, String };

struct PersistentCall {
    Ref<GameObject> target;    // the object whose receivers are called (SendMessage)
    Ref<Component> component;  // or one component's receiver; wins over target when set
    std::string method;        // receiver name; "SetActive" on an object sets its activity
    PersistentListenerMode mode = PersistentListenerMode::EventDefined;
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
};

using ListenerId = std::uint64_t;

namespace ui::detail {
void Call(const PersistentCall& call, const MessageArg& eventArg);

// The event's first value as a receiver argument; a value passed by mutable reference (pointer event
// data) goes as a pointer so the receiver can change it.
template <class F, class... Rest>
MessageArg ToArgFirst(F&& first, Rest&&...) {
    using Plain = std::remove_reference_t<F>;
    if constexpr (std::is_lvalue_reference_v<F> && !std::is_const_v<Plain> && std::is_class_v<Plain>) {
        return MessageArg(&first);
    } else if constexpr (std::is_copy_constructible_v<std::decay_t<F>>) {
        return MessageArg(std::decay_t<F>(first));
    } else {
        return {};
    }
}
template <class... A>
MessageArg ToArg(A&&... args) {
    if constexpr (sizeof...(A) == 0) {
        return {};
    } else {
        return ToArgFirst(std::forward<A>(args)...);
    }
}
}  // namespace ui::detail

class UIEventBase {
public:
    std::vector<PersistentCall> persistentCalls;  // set in data
    int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }

protected:
    void InvokePersistent(const MessageArg& arg) const;
};

template <class... Args>
class UIEvent : public UIEventBase {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    // A copy (a cloned object, a copied list) carries the persistent calls only: listeners added in
    // code stay with the original, and an assignment keeps the target's own code listeners.
    UIEvent(const UIEvent& o) : UIEventBase(o) {}
    UIEvent& operator=(const UIEvent& o) {
        persistentCalls = o.persistentCalls;
        return *this;
    }
    // A move takes the code listeners along (lists of events can grow, and must not fall back to copying).
    UIEvent(UIEvent&& o) noexcept
        : UIEventBase(std::move(o)),
          event_(std::move(o.event_)),
          entries_(std::move(o.entries_)),
          nextId_(o.nextId_),
          alive_(std::move(o.alive_)) {}
    UIEvent& operator=(UIEvent&& o) noexcept {
        if (this != &o) {
            if (alive_) *alive_ = false;
            persistentCalls = std::move(o.persistentCalls);
            entries_.clear();
            event_ = std::move(o.event_);
            entries_ = std::move(o.entries_);
            nextId_ = o.nextId_;
            alive_ = std::move(o.alive_);
        }
        return *this;
    }
    ~UIEvent() {
        if (alive_) *alive_ = false;
    }

    ListenerId AddListener(Listener fn) { return Add(nullptr, std::move(fn), nullptr, nullptr, 0); }
    // Dropped once `owner` is destroyed.
    ListenerId AddListener(const Object* owner, Listener fn) {
        return Add(owner, std::move(fn), nullptr, nullptr, 0);
    }
    // A member function; RemoveListener(obj, method) finds it again. An engine object as `obj` drops
    // the listener when it is destroyed.
    template <class T>
    ListenerId AddListener(T* obj, void (T::*method)(Args...)) {
        const Object* owner = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) owner = obj;
        return Add(
            owner, [obj, method](Args... a) { (obj->*method)(std::forward<Args>(a)...); }, obj, &method,
            sizeof(method));
    }

    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id == id) {
                it->connection.Disconnect();
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    // The first listener added with this object and member function.
    template <class T>
    bool RemoveListener(T* obj, void (T::*method)(Args...)) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->object == obj && it->keySize == sizeof(method) &&
                std::memcmp(it->key.data(), &method, sizeof(method)) == 0) {
                it->connection.Disconnect();
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    // Code listeners only: the persistent calls stay.
    void RemoveAllListeners() {
        event_.Clear();
        entries_.clear();
    }
    int listenerCount() const { return event_.Count(); }

    void Invoke(Args... args) {
        std::shared_ptr<bool> alive = alive_;  // a listener may destroy the element that owns this event
        if (!persistentCalls.empty()) InvokePersistent(ui::detail::ToArg(args...));
        if (*alive) event_.Invoke(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Connection connection;
        const void* object;
        std::array<unsigned char, 32> key;
        std::size_t keySize;
    };

    ListenerId Add(const Object* owner, Listener fn, const void* object, const void* key,
                   std::size_t keySize) {
        Entry e{nextId_++,
                owner ? event_.Subscribe(owner, std::move(fn)) : event_.Subscribe(std::move(fn)),
                object,
                {},
                keySize};
        if (key && keySize <= e.key.size())
            std::memcpy(e.key.data(), key, keySize);
        else
            e.keySize = 0;
        entries_.push_back(std::move(e));
        return entries_.back().id;
    }

    Event<Args...> event_;
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vl
