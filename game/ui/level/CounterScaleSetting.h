#pragma once
// What a screen's settings component tells the money counters on it: how
// fast a bumped counter shrinks back (the chest-room and loot-box settings
// carry it). MoneyUISetTextAndScale looks for a component with this side.
class CounterScaleSetting {
public:
    virtual ~CounterScaleSetting() = default;
    virtual float counterScaleSpeed() const = 0;
};
