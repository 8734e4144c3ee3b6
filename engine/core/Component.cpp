/*
 * Implements the parts of a component that need its GameObject or the engine, and keeps its table
 * of named receivers. The object lookups here tolerate a component that has no object yet.
 * Enabling only changes a flag and hands over to the engine, which decides whether lifecycle hooks
 * run.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace vl {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->CompareTag(t); }

void Component::set_enabled(bool value) {
    if (enabled_ == value) return;
    // The engine reads enabled_, so it must change before the call.
    enabled_ = value;
    Engine::OnComponentActivityChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !IsDestroying();
}

void Component::RegisterReceiver(std::string name, std::function<void(const MessageArg&)> fn) {
    // Keeps one entry per name: a repeated name replaces the function in its old place.
    for (auto& r : receivers_) {
        if (r.first == name) {
            r.second = std::move(fn);
            return;
        }
    }
    receivers_.emplace_back(std::move(name), std::move(fn));
}

bool Component::CallReceiver(std::string_view name, const MessageArg& arg) {
    for (auto& r : receivers_) {
        if (r.first == name) {
            auto fn = r.second;  // the receiver may re-register itself
            fn(arg);
            return true;
        }
    }
    return false;
}

bool Component::HasReceiver(std::string_view name) const {
    for (auto& r : receivers_) {
        if (r.first == name) return true;
    }
    return false;
}

}  // namespace vl
