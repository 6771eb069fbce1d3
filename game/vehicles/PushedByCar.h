#pragma once
// A prop a moving car knocks over (PushedMy implements it): the car only
// says it ran into it, the prop decides how it falls.
class PushedByCar {
public:
    virtual ~PushedByCar() = default;

    virtual void push() = 0;
};
