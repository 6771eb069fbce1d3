#pragma once
// Opens one of the lobby's overlay windows over a preview level, for preview
// scenes and screenshots: "heroes", "weapons" or "epic" (the weapon window's
// epic tab). The preview shows a player part-way through the game: two won
// heroes, some tokens, three normal weapons and epic parts collected.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class LobbyWindowPreview : public eng::Component {
public:
    std::string window = "heroes";

    void start() override;

private:
    eng::Task open();
};
