/*
 * Keeps a list of entries, each pairing an event type with a callback, and runs the matching
 * callbacks when an event is raised.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/UIEventFields.h"

namespace vl {

VL_ENUM(EventTriggerType, {"PointerEnter", EventTriggerType::PointerEnter},
        {"PointerExit", EventTriggerType::PointerExit}, {"PointerDown", EventTriggerType::PointerDown},
        {"PointerUp", EventTriggerType::PointerUp}, {"PointerClick", EventTriggerType::PointerClick},
        {"Drag", EventTriggerType::Drag}, {"Drop", EventTriggerType::Drop},
        {"InitializePotentialDrag", EventTriggerType::InitializePotentialDrag},
        {"BeginDrag", EventTriggerType::BeginDrag}, {"EndDrag", EventTriggerType::EndDrag});
VL_STRUCT(EventTrigger::Entry, fields.Add("eventID", &EventTrigger::Entry::eventID)
                                   .Add("callback", &EventTrigger::Entry::callback));
VL_COMPONENT(EventTrigger, fields.Add("triggers", &EventTrigger::triggers));

// The returned reference points into the triggers vector, so finish setting it up before adding
// another entry, which may move it.
EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type) {
    triggers.emplace_back();
    triggers.back().eventID = type;
    return triggers.back();
}

// Matching entries run in list order, duplicates included. The size is read on each pass, so a
// matching entry appended by a callback runs in this same call.
void EventTrigger::Raise(EventTriggerType type, PointerEventData& e) {
    // By index: a callback may add entries.
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
    }
}

}  // namespace vl
