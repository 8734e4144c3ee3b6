#pragma once
// Data registration of UI events: include it in the .cpp that registers a component with a UIEvent
// field (VL_COMPONENT ... .Add("onClick", &MyButton::onClick)). In data a UIEvent is
//   {"persistentCalls": [{"target": 12, "method": "PlayButton"}, {"target": 7, "method": "SetActive",
//                         "mode": "Bool", "boolArgument": false}]}
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/UIEvent.h"

namespace vl {

VL_ENUM(PersistentListenerMode, {"EventDefined", PersistentListenerMode::EventDefined},
        {"Void", PersistentListenerMode::Void}, {"Bool", PersistentListenerMode::Bool},
        {"Int", PersistentListenerMode::Int}, {"Float", PersistentListenerMode::Float},
        {"String", PersistentListenerMode::String});

VL_STRUCT(PersistentCall, fields.Add("target", &PersistentCall::target)
                              .Add("component", &PersistentCall::component)
                              .Add("method", &PersistentCall::method)
                              .Add("mode", &PersistentCall::mode)
                              .Add("boolArgument", &PersistentCall::boolArgument)
                              .Add("intArgument", &PersistentCall::intArgument)
                              .Add("floatArgument", &PersistentCall::floatArgument)
                              .Add("stringArgument", &PersistentCall::stringArgument));

template <class... A>
const char* VlStructName(UIEvent<A...>*) {
    return "UIEvent";
}
template <class... A>
void VlDescribeStruct(UIEvent<A...>*, FieldList<UIEvent<A...>>& fields) {
    fields.Add("persistentCalls", &UIEvent<A...>::persistentCalls);
}

}  // namespace vl
