/*
 * Flips isOn on a key press, then sets the slow time scale while it is on and restores normal time
 * once after it goes off, with slowing_ remembering the state between frames.
 */
#include "game/core/TimeManager.h"

#include <cctype>

#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

ENG_COMPONENT(TimeManager) {
    t.field("slowdownFactor", &TimeManager::slowdownFactor);
    t.field("key", &TimeManager::key);
    t.field("isOn", &TimeManager::isOn);
}

namespace {
constexpr float kNormalFixedStep = 0.02f;
}

void TimeManager::update() {
    // Key names are single characters; key codes are their lower-case ASCII.
    if (key.size() == 1 && eng::Input::getKeyDown(std::tolower(static_cast<unsigned char>(key[0])))) isOn = !isOn;

    if (isOn) {
        slowing_ = true;
        // Compared every frame, so a scale set elsewhere during the crawl is replaced at the next
        // update.
        if (eng::Time::timeScale() != slowdownFactor) {
            eng::Time::setTimeScale(slowdownFactor);
            eng::Time::setFixedDeltaTime(eng::Time::timeScale() * slowdownFactor);
        }
    } else if (slowing_) {
        slowing_ = false;
        if (eng::Time::timeScale() != 1.0f) {
            eng::Time::setTimeScale(1.0f);
            eng::Time::setFixedDeltaTime(eng::Time::timeScale() * kNormalFixedStep);
        }
    }
}
