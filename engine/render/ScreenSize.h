#pragma once
// The pixel size of the screen the cameras draw to. The UI library owns the screen settings (size,
// dpi, safe area) and installs itself here as the source; until a source is installed the size is
// the one given to SetSize, 1080 x 1920 (a portrait phone) by default.
namespace vl::ScreenSize {

int width();
int height();
void SetSize(int width, int height);              // below 1 is refused with an error
void SetSource(int (*width)(), int (*height)());  // null for either drops the source

}  // namespace vl::ScreenSize
