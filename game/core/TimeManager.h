#pragma once
// Developer slow motion: the key toggles between normal time and a crawl.
#include <string>

#include "engine/core/Component.h"

class TimeManager : public eng::Component {
public:
    float slowdownFactor = 0.05f;
    std::string key = "z";
    bool isOn = false;

    void update() override;

private:
    // Only the crawl this tool set is undone: the victory slow motion and
    // pauses set the time scale too and must not be reset behind their backs.
    bool slowing_ = false;
};
