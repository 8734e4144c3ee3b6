#pragma once
// CheckPointContainer: one entry of the course's checkpoint list. Its own transform (position, forward and
// right axes) is what the death-point grid measures from, so it stands at the checkpoint facing along
// the course.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CheckPoint;

class CheckPointContainer : public vl::Component {
public:
    vl::Ref<CheckPoint> _checkPoint;  // editor-set

    // An editor helper: takes the first checkpoint on this object or below it (inactive ones included).
    void AssignFromChild();
};
