#pragma once
// The size of the drawing surface in pixels; 1280x720 until a window says otherwise.
namespace eng {
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void setSize(int width, int height);
    // Whether anything shows the frames: a window, a capture, a test reading
    // the 2D queue. A headless run turns it off and the UI skips its drawing.
    static void setShown(bool shown);
    static bool shown();
};
}  // namespace eng
