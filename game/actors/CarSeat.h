#pragma once
// The seat of a bandit who rides in a car (BanditCar implements it): his death
// is also an event of the car.
class CarSeat {
public:
    virtual ~CarSeat() = default;

    // The rider died in his seat, by a blast when `explosion`.
    virtual void deadOnCar(bool explosion) = 0;
};
