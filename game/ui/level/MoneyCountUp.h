#pragma once
// Paying a reward on the victory screens: the money goes to the level
// controller and the save file first, then the counter counts up to the new
// balance, so leaving during the animation loses nothing.
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class Text;
}
class GameControll;
class MainUI;

class MoneyCountUp {
public:
    static constexpr int Frames = 30;

    // Adds `amount` (negative deducts), saves and shows the "Buxes" effect of
    // the HUD's money counter; answers the balance before the payment.
    static int pay(GameControll& gc, MainUI* hud, int amount);
    // Counts the label from `from` to `to` over 30 frames, then shows `to`.
    static eng::Task run(eng::Ref<eng::Text> label, int from, int to);
};
