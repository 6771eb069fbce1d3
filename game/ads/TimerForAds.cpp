/*
 * Counts frame time after showed() and lifts the block once the count passes _timerToTrue. The
 * state is static, so isReadyToShow() needs no instance, but only the owning instance's update()
 * advances the count.
 */
#include "game/ads/TimerForAds.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ENG_COMPONENT(TimerForAds) {}

float TimerForAds::_timer = 0;
float TimerForAds::_timerToTrue = 10;
bool TimerForAds::_ready = true;
bool TimerForAds::_isInitialized = false;

void TimerForAds::showed() {
    _timer = 0;
    _ready = false;
}

void TimerForAds::awake() {
    if (_isInitialized) {
        // owner_ is still false here, so the duplicate's onDestroy() leaves the shared state
        // alone.
        eng::destroy(&gameObject());
        return;
    }
    _isInitialized = true;
    owner_ = true;
    eng::dontDestroyOnLoad(&gameObject());
}

void TimerForAds::update() {
    if (!owner_ || _ready) return;
    _timer += eng::Time::deltaTime();
    if (_timer > _timerToTrue) _ready = true;
}

void TimerForAds::onDestroy() {
    // The run's timer is gone (a test world reset): the next one starts afresh.
    if (!owner_) return;
    _isInitialized = false;
    _timer = 0;
    _ready = true;
}
