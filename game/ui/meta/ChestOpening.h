#pragma once
// One chest of the chest room: its opening animation reaches the lid
// (chestOpenStart: the prize is drawn and paid) and ends (chestOpenEnd: the
// chest goes away).
#include "engine/core/Component.h"

class ChestOpening : public eng::Component {
public:
    // The chest's number: the last character of its object's name.
    int number() const;
    bool opened() const { return _opened; }
    void markOpened() { _opened = true; }

    void chestOpenStart();
    void chestOpenEnd();

private:
    bool _opened = false;
    bool _paid = false;
};
