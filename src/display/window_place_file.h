// Where a resizable window was, kept between runs in a small file of its own beside the
// other settings files: one line "x y width height maximized" (screen pixels of the
// window's inside, maximized 0 or 1). A missing or damaged file means the default place.
#pragma once

namespace velmora {

struct WindowPlace {
    int x = 0, y = 0;           // top-left corner of the window's inside
    int width = 0, height = 0;  // its size when not maximised
    bool maximized = false;
};

// The part of a screen that windows may take (without panels and docks).
struct ScreenArea {
    int x, y, width, height;
};

// True and `place` filled when `path` holds one sound place; false, `place` untouched, when
// the file is missing, unreadable, no regular file (opened without waiting on a FIFO), or
// anything but such a line.
bool ReadWindowPlace(const char* path, WindowPlace* place);
// Replaces `path` whole, or leaves it as it was (false).
bool WriteWindowPlace(const char* path, const WindowPlace& place);

// `place` moved, and shrunk where it must, so that the window lies whole on a screen: the one
// holding the window's middle, else the one it overlaps most, else the first. The screens may
// have changed since the place was saved (a smaller monitor, one unplugged). Never smaller
// than minWidth x minHeight; a window larger than the screen then starts at its corner.
WindowPlace FitOnScreens(WindowPlace place, const ScreenArea* screens, int count, int minWidth,
                         int minHeight);

}  // namespace velmora
