#pragma once
// Gives a civilian one hat from the list, or, for a plain "civil_man", a
// 69 % chance of one; the civilian can then lose it to a hit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CivilBase;

class RandomizerHat : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> allHat;

    void awake() override;

private:
    eng::Ref<CivilBase> _cv;
};
