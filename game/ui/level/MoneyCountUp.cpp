/*
 * Splits a payment into the booking and its display: pay returns the old balance so that the
 * caller can start run's count from it, and run touches nothing but the label.
 */
#include "game/ui/level/MoneyCountUp.h"

#include <algorithm>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameControll.h"
#include "game/ui/level/MainUI.h"

int MoneyCountUp::pay(GameControll& gc, MainUI* hud, int amount) {
    const int old = gc.Money();
    gc.setMoney(old + amount);
    gc.saveGame();
    if (hud)
        if (eng::GameObject* buxes = eng::Content::child(hud->gameObject(), "MONEY_count/Buxes")) buxes->setActive(true);
    return old;
}

eng::Task MoneyCountUp::run(eng::Ref<eng::Text> label, int from, int to) {
    // From 100 to 250 the step is 5 per frame.
    const float step = float(to - from) / float(Frames);
    float shown = float(from);
    for (int i = 0; i < Frames; ++i) {
        co_await eng::NextFrame();
        shown += step;
        // Taking at least 0 as the upper bound keeps it from dropping below the lower one, which
        // std::clamp requires.
        const float clamped = std::clamp(shown, 0.0f, float(std::max(to, 0)));
        if (label) label->text = std::to_string(int(clamped));
    }
    if (label) label->text = std::to_string(to);
}
