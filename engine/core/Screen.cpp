/*
 * Keeps the screen's size and shown flag in file-level variables.
 */
#include "engine/core/Screen.h"

namespace eng {
namespace {
int g_w = 1280, g_h = 720;
bool g_shown = true;
}
void Screen::setShown(bool shown) { g_shown = shown; }
bool Screen::shown() { return g_shown; }
int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
float Screen::dpi() { return 160.0f; }
// A non-positive side keeps its old value: (0, 600) changes the height alone.
void Screen::setSize(int w, int h) {
    if (w > 0) g_w = w;
    if (h > 0) g_h = h;
}
}  // namespace eng
