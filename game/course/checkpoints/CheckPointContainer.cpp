/*
 * Fills a container's checkpoint link from its own object tree, as an editing aid rather than
 * during play.
 */
#include "game/course/checkpoints/CheckPointContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/course/checkpoints/CheckPoint.h"

VL_COMPONENT(CheckPointContainer, fields.Add("_checkPoint", &CheckPointContainer::_checkPoint));

void CheckPointContainer::AssignFromChild() {
    CheckPoint* found = gameObject()->GetComponentInChildren<CheckPoint>(true);
    if (!found) {
        vl::LogWarningFormat(this, "Không tìm thấy CheckPoint trong child!");
        return;
    }
    // Reached only with a find, so a failed search leaves an earlier link in place.
    _checkPoint = found;
    vl::LogFormat(this, "Đã gán CheckPoint: {}", found->gameObject()->name());
}
