#pragma once
// The needle of the gun-level win window: its animation calls setXX as it
// swings over the multiplier marks.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class VicrotyUIFPS;

class Spidomtr : public eng::Component {
public:
    void start() override;
    void setXX(int val);

private:
    eng::Ref<VicrotyUIFPS> _window;
};
