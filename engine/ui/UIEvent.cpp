#include "engine/ui/UIEvent.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace vl {

namespace ui::detail {

void Call(const PersistentCall& call, const MessageArg& eventArg) {
    MessageArg arg;
    switch (call.mode) {
        case PersistentListenerMode::EventDefined:
            arg = eventArg;
            break;
        case PersistentListenerMode::Void:
            break;
        case PersistentListenerMode::Bool:
            arg = call.boolArgument;
            break;
        case PersistentListenerMode::Int:
            arg = call.intArgument;
            break;
        case PersistentListenerMode::Float:
            arg = call.floatArgument;
            break;
        case PersistentListenerMode::String:
            arg = call.stringArgument;
            break;
    }
    Component* comp = call.component.get();
    // A component reference that data resolved from an object id lands on its transform: treat it as
    // the object.
    if (comp && dynamic_cast<Transform*>(comp)) comp = nullptr;
    GameObject* go = call.target.get();
    if (!go && call.component) go = call.component->gameObject();
    if (!go) return;  // a target that is gone is skipped, like a destroyed listener
    if (call.method.empty()) {
        LogErrorFormat(go, "UI event: a persistent call on '{}' names no method", go->name());
        return;
    }
    if (comp) {
        Engine::Guard("UI event", comp, [&] {
            if (!comp->CallReceiver(call.method, arg))
                LogErrorFormat(go, "UI event: '{}' has no receiver '{}' on that component", go->name(),
                               call.method);
        });
        return;
    }
    if (call.method == "SetActive") {
        bool value = call.boolArgument;
        if (call.mode == PersistentListenerMode::EventDefined) {
            if (const bool* b = std::any_cast<bool>(&eventArg)) value = *b;
        }
        go->SetActive(value);
        return;
    }
    go->SendMessage(call.method, arg, true);
}

}  // namespace ui::detail

void UIEventBase::InvokePersistent(const MessageArg& arg) const {
    // A copy: a receiver may rewire or destroy the element while the calls run.
    const std::vector<PersistentCall> calls = persistentCalls;
    for (const PersistentCall& c : calls) ui::detail::Call(c, arg);
}

}  // namespace vl
