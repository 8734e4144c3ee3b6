#pragma once
// A dressing hook for characters that wear outfits their own way; both steps do nothing here.
#include "engine/core/Component.h"

class Character : public vl::Component {
public:
    virtual void WearClothes() {}
    void OnInit() {}
};
