#pragma once
// Touches and keys as the game reads them each frame. The window turns the
// mouse into touch 0 and fingers into further touches; tests and the
// autoplay bot inject the same events. Positions are pixels from the
// bottom-left corner of the screen.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    Vec2 deltaPosition{0};
};

// Key codes: ASCII for printable keys, SDL's codes for the rest.
namespace Key {
constexpr int Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32;
constexpr int F1 = 0x4000003A, F2 = 0x4000003B, F3 = 0x4000003C, F4 = 0x4000003D, F5 = 0x4000003E;
constexpr int Right = 0x4000004F, Left = 0x40000050, Down = 0x40000051, Up = 0x40000052;
}  // namespace Key

class Input {
public:
    static int touchCount();
    static const Touch& getTouch(int index);
    static const std::vector<Touch>& touches();
    // Touch 0 read as a mouse.
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();

    static bool getKey(int key);
    static bool getKeyDown(int key);
    static bool getKeyUp(int key);
    static bool anyKeyDown();

    // Injection: takes effect at the start of the next frame.
    static void pressTouch(int fingerId, Vec2 position);
    static void moveTouch(int fingerId, Vec2 position);
    static void releaseTouch(int fingerId);
    static void pressKey(int key);
    static void releaseKey(int key);

    static void beginFrame();
    static void reset();
};

}  // namespace eng
