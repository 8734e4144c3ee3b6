#pragma once
// The pixel size of the screen the cameras draw to. The UI library owns the screen settings (size,
// dpi, safe area) and installs itself here as the source; until a source is installed the size is
// the one given to SetSize, 2400 x 1080 (a landscape phone) by default, as the UI's screen; Engine::Reset
// goes back to it.
namespace vl::ScreenSize {

int width();
int height();
void SetSize(int width, int height);              // below 1 is refused with an error
void SetSource(int (*width)(), int (*height)());  // null for either drops the source

}  // namespace vl::ScreenSize
