// When the window shows a drawn frame: each drawn frame exactly once, never
// one not drawn, before an idle wait when the frame is early, and at the
// next render (after the next step's logic) when it is late.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/PresentPacing.h"

namespace {

using eng::PresentPacing;

// A run of the window's calls: 'd' render (show what waits, then draw),
// 'e' a pace with time left before the frame is due, 'l' a late pace,
// 'x' the window closing. Answers where a frame was shown: 'D' before a
// draw, 'E' before an early pace's sleep, '.' nothing shown at that call.
std::string shows(const std::string& calls) {
    PresentPacing p;
    std::string out;
    for (char c : calls) {
        switch (c) {
            case 'd':
                out += p.beforeDrawing() ? 'D' : '.';
                p.drawn();
                break;
            case 'e': out += p.beforeSleep(0.004) ? 'E' : '.'; break;
            case 'l': out += p.beforeSleep(-0.002) ? 'L' : '.'; break;
            case 'x':
                p.drop();
                out += '.';
                break;
        }
    }
    return out + (p.pending() ? "+" : "");
}

TEST(PresentPacing, ShowsEachDrawnFrameOnceAndWhenItsTimeComes) {
    struct Case {
        const char* what;
        std::string calls, shown;
    };
    const std::vector<Case> cases = {
        {"the first frame waits until it is drawn", "d", ".+"},
        {"an early frame is shown before the sleep", "de", ".E"},
        {"a late frame waits for the next render", "dl", "..+"},
        {"a late frame is shown before the next draw", "dld", "..D+"},
        {"frames at the rate", "dedede", ".E.E.E"},
        {"falling behind and catching up", "dldldede", "..D.DE.E"},
        {"a pace without a new frame shows nothing again", "deee", ".E.."},
        {"late paces without a draw never show a frame twice", "dlll", "....+"},
        {"renders without paces (the benchmark's loop)", "ddd", ".DD+"},
        {"a closed window forgets its frame", "dxd", "...+"},
        {"nothing drawn, nothing shown", "elx", "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(shows(c.calls), c.shown) << c.what;
}

TEST(PresentPacing, NoTimeLeftIsLate) {
    for (double left : {0.0, -0.0, -1.0}) {
        PresentPacing p;
        p.drawn();
        EXPECT_FALSE(p.beforeSleep(left)) << left;
        EXPECT_TRUE(p.pending()) << left;
        EXPECT_TRUE(p.beforeDrawing()) << left;
    }
}

}  // namespace
