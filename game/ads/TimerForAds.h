#pragma once
// A global pause between interstitials: after one is shown, the next may
// come 10 seconds later at the earliest. Only one instance lives.
#include "engine/core/Component.h"

class TimerForAds : public eng::Component {
public:
    static float _timer;
    static float _timerToTrue;
    static bool _ready;
    static bool _isInitialized;

    static bool isReadyToShow() { return _ready; }
    static void showed();

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    bool owner_ = false;
};
