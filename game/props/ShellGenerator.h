#pragma once
// The rifle's spent shells: five made at the start, one shown per trigger
// pull, so at most five lie about in a level.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ShellGenerator : public eng::Component {
public:
    static constexpr int kShells = 5;

    void shellOn();
    size_t shellsLeft() const { return _allShell.size(); }

    void awake() override;

private:
    std::vector<eng::Ref<eng::GameObject>> _allShell;
};
