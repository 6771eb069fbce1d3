#pragma once
// Marks the car the hero rides in a drive level (CarForCity_v2 implements it).
class SessionHeroCar {
public:
    virtual ~SessionHeroCar() = default;
};
