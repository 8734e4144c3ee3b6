#pragma once
// ReactiveProperty<T>: a value that tells its subscribers about changes. Subscribe delivers the current
// value at once, then every distinct change (compared with ==). Engine thread only.
#include <utility>

#include "engine/async/Event.h"

namespace vl {

template <class T>
class ReactiveProperty {
public:
    using Handler = typename Event<const T&>::Handler;

    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial) : value_(std::move(initial)) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& value() const { return value_; }
    // Raises only when the new value differs from the current one.
    void set_value(T v) {
        if (value_ == v) return;
        value_ = std::move(v);
        changed_.Invoke(value_);
    }
    ReactiveProperty& operator=(T v) {
        set_value(std::move(v));
        return *this;
    }
    // Raises even when the value is the same.
    void SetValueAndForceNotify(T v) {
        value_ = std::move(v);
        changed_.Invoke(value_);
    }

    [[nodiscard]] Connection Subscribe(Handler handler) { return Subscribe(nullptr, std::move(handler)); }
    [[nodiscard]] Connection Subscribe(const Object* owner, Handler handler) {
        return changed_.SubscribeAndCall(owner, std::move(handler), value_);
    }

    int SubscriberCount() const { return changed_.Count(); }
    void ClearSubscribers() { changed_.Clear(); }

private:
    T value_{};
    Event<const T&> changed_;
};

}  // namespace vl
