/*
 * Turns a window's place into a line of five numbers and back, and fits a place onto the screens
 * there are now. A place read from disk passes checks of form and range before the caller's copy
 * is touched, and these bounds also keep the later sums in int. The fitting works on its own copy
 * and knows no files, so it belongs between reading a place and applying it.
 */
#include "display/window_place_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/regular_file.h"
#include "link/atomic_file.h"

namespace velmora {

namespace {

// Beyond any screen: a number out of this range is a damaged file, not a place.
constexpr int kMaxCoordinate = 100000;
// Longer than any place: not ours.
constexpr int kMaxPlaceBytes = 127;

bool onlyBlanks(const char* s) {
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

int clampTo(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// The area shared by window and screen, 0 when they lie apart or only touch. Both sides are tested
// before multiplying, since two negative ones would give a positive area.
long long overlap(const WindowPlace& p, const ScreenArea& s) {
    const long long w = std::min(p.x + p.width, s.x + s.width) - std::max(p.x, s.x);
    const long long h = std::min(p.y + p.height, s.y + s.height) - std::max(p.y, s.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

bool ReadWindowPlace(const char* path, WindowPlace* place) {
    if (!path || !path[0]) return false;
    // A FIFO or a device is no place, nor is a file longer than any place.
    const FileRead file = ReadRegularFile(path, kMaxPlaceBytes);
    if (!file.ok) return false;
    const char* text = file.bytes.c_str();
    if (std::strlen(text) != file.bytes.size()) return false;  // a NUL inside
    WindowPlace p;
    // %n is not counted among the five numbers. It tells where the fifth ended, so the rest can be
    // checked: "10 20 800 600 1 7" is refused for its 7.
    int maximized = -1, used = 0;
    if (std::sscanf(text, "%d %d %d %d %d%n", &p.x, &p.y, &p.width, &p.height, &maximized, &used) !=
        5)
        return false;
    if (!onlyBlanks(text + used)) return false;
    if (maximized != 0 && maximized != 1) return false;
    if (p.width <= 0 || p.height <= 0 || p.width > kMaxCoordinate || p.height > kMaxCoordinate ||
        p.x < -kMaxCoordinate || p.x > kMaxCoordinate || p.y < -kMaxCoordinate ||
        p.y > kMaxCoordinate)
        return false;
    p.maximized = maximized == 1;
    *place = p;
    return true;
}

bool WriteWindowPlace(const char* path, const WindowPlace& place) {
    AtomicFile f = BeginAtomicWrite(path);
    // Without an open file nothing is printed, and the commit below returns false.
    if (f.out)
        std::fprintf(f.out, "%d %d %d %d %d\n", place.x, place.y, place.width, place.height,
                     place.maximized ? 1 : 0);
    return CommitAtomicWrite(f, path);
}

WindowPlace FitOnScreens(WindowPlace place, const ScreenArea* screens, int count, int minWidth,
                         int minHeight) {
    place.width = std::max(place.width, minWidth);
    place.height = std::max(place.height, minHeight);
    if (count <= 0) return place;
    const long long midX = place.x + place.width / 2, midY = place.y + place.height / 2;
    int best = -1;
    for (int i = 0; i < count && best < 0; ++i) {
        const ScreenArea& s = screens[i];
        if (midX >= s.x && midX < s.x + s.width && midY >= s.y && midY < s.y + s.height) best = i;
    }
    // The strict comparison keeps the earlier screen on a tie, and screen 0 when nothing overlaps.
    if (best < 0) {
        long long most = 0;
        best = 0;
        for (int i = 0; i < count; ++i)
            if (const long long o = overlap(place, screens[i]); o > most) {
                most = o;
                best = i;
            }
    }
    const ScreenArea& s = screens[best];
    // The size comes first, because the position's upper limit depends on it. On a screen from 0
    // to 1920, a window 800 wide at x 1500 moves to 1120.
    place.width = std::max(minWidth, std::min(place.width, s.width));
    place.height = std::max(minHeight, std::min(place.height, s.height));
    place.x = clampTo(place.x, s.x, std::max(s.x, s.x + s.width - place.width));
    place.y = clampTo(place.y, s.y, std::max(s.y, s.y + s.height - place.height));
    return place;
}

}  // namespace velmora
