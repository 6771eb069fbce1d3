#pragma once
// A safe area: once armed, an alarmed bandit (or the congressman) who comes
// into it, or stands in it, stops running and shoots from there.
#include "engine/core/Component.h"

namespace eng {
class Collider;
}

class SaveArea : public eng::Component {
public:
    bool start = false;

    void activation();

    void onTriggerEnter(eng::Collider& other) override { touch(other); }
    void onTriggerStay(eng::Collider& other) override { touch(other); }

private:
    void touch(eng::Collider& other);
};
