#pragma once
// Marks an editor-set field as shown read only in the editor. The engine's data has no editor, so it
// changes nothing at run time; it documents fields that data must not be expected to set.

namespace MainGame {

struct ReadOnlyAttribute {};

}  // namespace MainGame
