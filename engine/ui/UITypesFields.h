/*
 * Pairs the enumerators of four UI enums with text names and the four sides of RectOffset with
 * field keys, so registered component fields of these types can be matched to names in data.
 */
#pragma once
// Data registration of the shared UI value types, for the .cpp files that register fields of them.
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/UITypes.h"

namespace vl {

VL_ENUM(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight});
VL_ENUM(FontStyle, {"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}, {"Italic", FontStyle::Italic},
        {"BoldAndItalic", FontStyle::BoldAndItalic});
// "Overflow" is also a name in VerticalWrapMode, so the text identifies a value only together with
// its enum type.
VL_ENUM(HorizontalWrapMode, {"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow});
VL_ENUM(VerticalWrapMode, {"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow});
// The keys are separate strings: renaming a member leaves its key unchanged.
VL_STRUCT(RectOffset, fields.Add("left", &RectOffset::left)
                          .Add("right", &RectOffset::right)
                          .Add("top", &RectOffset::top)
                          .Add("bottom", &RectOffset::bottom));

}  // namespace vl
