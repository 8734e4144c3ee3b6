#pragma once
// Observer<T>: a one-argument callback that keeps an identity, so a subscriber can be removed again with
// an equal callback: the same free function, the same method of the same object, or a copy of the same
// Observer made from any other callable.
//
//     observers.AddObserver("coins", Observer<int>(this, &CoinLabel::OnCoins, "CoinLabel::OnCoins"));
//     observers.RemoveObserver("coins", Observer<int>(this, &CoinLabel::OnCoins));
//
// A method of an engine object, or a callable given an owner, is skipped once that object is destroyed.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace MainGame::Services {

class ObserverBase {
public:
    virtual ~ObserverBase() = default;

    // Shown in error lines as the subscriber.
    const std::string& name() const { return name_; }
    // The owning engine object was destroyed: the callback is skipped.
    bool expired() const { return owned_ && !owner_; }
    bool SameAs(const ObserverBase& o) const {
        return target_ == o.target_ && id_ == o.id_ && std::memcmp(method_, o.method_, sizeof method_) == 0;
    }

protected:
    std::string name_;
    const void* target_ = nullptr;   // the object of a method, the function of a free function
    unsigned char method_[16] = {};  // the member pointer's bytes
    std::uint64_t id_ = 0;           // a callable's own identity (shared by its copies)
    vl::Ref<vl::Object> owner_;
    bool owned_ = false;

    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
};

template <class T>
class Observer final : public ObserverBase {
public:
    using Function = std::function<void(const T&)>;

    // A free function.
    template <class A>
    requires std::is_convertible_v<const T&, A> Observer(void (*fn)(A), std::string name = "function")
        : fn_([fn](const T& v) { fn(v); }) {
        name_ = std::move(name);
        target_ = reinterpret_cast<const void*>(fn);
    }

    // A method of `target`; when the target is an engine object, it is skipped once destroyed.
    template <class C, class A>
    requires std::is_convertible_v<const T&, A> Observer(C* target, void (C::*method)(A),
                                                         std::string name = {})
        : fn_([target, method](const T& v) { (target->*method)(v); }) {
        static_assert(sizeof method <= sizeof method_);
        name_ = name.empty() ? "method" : std::move(name);
        target_ = target;
        std::memcpy(method_, &method, sizeof method);
        if constexpr (std::is_base_of_v<vl::Object, C>) {
            owner_ = vl::Ref<vl::Object>(target);
            owned_ = true;
        }
    }

    // Any callable; equal only to this Observer and its copies.
    template <class F>
    requires(std::is_invocable_v<F&, const T&> && !std::is_pointer_v<std::decay_t<F>> &&
             !std::is_same_v<std::decay_t<F>, Observer>) Observer(F callable, std::string name = "callback")
        : fn_(std::move(callable)) {
        name_ = std::move(name);
        id_ = NextId();
    }

    // Any callable, skipped once `owner` is destroyed.
    template <class F>
    requires std::is_invocable_v<F&, const T&> Observer(const vl::Object* owner, F callable,
                                                        std::string name = "callback")
        : Observer(std::move(callable), std::move(name)) {
        owner_ = vl::Ref<vl::Object>(owner, const_cast<vl::Object*>(owner));
        owned_ = true;
    }

    void operator()(const T& value) const { fn_(value); }
    friend bool operator==(const Observer& a, const Observer& b) { return a.SameAs(b); }

private:
    Function fn_;
};

}  // namespace MainGame::Services
