#pragma once
// The size of the drawing surface in pixels; 1280x720 until a window says otherwise.
namespace eng {
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void setSize(int width, int height);
};
}  // namespace eng
