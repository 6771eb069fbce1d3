#pragma once
// The hero's health and armour bar: health, armour and a trailing fill that
// drains toward the health shown after each hit (or leads it on a heal).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class Image;
}

class HeroHealBar : public eng::Component {
public:
    void setStartVal(int currHP, int maxHP, int currDef, int maxDef);
    void setUIBar(int currHP, int maxHP, int currDef, int maxDef, bool defDamage);
    void setVampireUIBar(int currHP, int maxHP);
    void addHP(int currHP, int maxHP);
    void addDef(int currDef, int maxDef);

    // Fill amounts shown (0 when the image is missing).
    float healthFill() const;
    float armourFill() const;
    float trailingFill() const;

    void awake() override;

private:
    void findImages();
    eng::Task drainTrailing();
    eng::Task healthCatchesUp();
    eng::Task armourGrows(float target);

    eng::Ref<eng::Image> _orange;
    eng::Ref<eng::Image> _hpIm;
    eng::Ref<eng::Image> _defIm;
    bool _start = false;
    eng::SequenceId _corotineVamp = 0;
};
