#pragma once
// What every destroyable car does the same way: the brake and crash sounds,
// parts thrown off as loose bodies, windows hidden, and the blast that kills
// people, breaks glass and sets off the cars and barrels around it.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {
class Material;
class Mesh;
class Rigidbody;
}  // namespace eng

class CarTools {
public:
    static const char* const kDoors[4];   // "door_L", "door_R", "door_LB", "door_RB"
    static const char* const kWheels[4];  // "wheel_FL", "wheel_FR", "wheel_RL", "wheel_RR"

    // "sound/Cars/Brakes/brakes_1".."5", on the car.
    static void brakeSound(eng::GameObject& car);
    // With `big`, the explosion first; then "sound/Explosions/crash/crash_1".."5".
    static void crashSound(eng::GameObject& car, bool big);

    // The body is moved by the simulation from now on.
    static void freeBody(eng::Rigidbody* body);
    // Direct children whose name contains "window" are hidden.
    static void hideWindows(eng::GameObject& obj);
    // A door falls off: under the car's parent, a body of mass 40, its box
    // collider solid, its glass hidden. A mesh or material given replaces its own.
    static void detachDoor(eng::GameObject& car, const std::string& name, const std::shared_ptr<eng::Mesh>& mesh = nullptr,
                           const std::shared_ptr<eng::Material>& mat = nullptr);
    // A wheel rolls off: under the car's parent, a convex collider of its mesh
    // and a body of mass 15 unless it has them, no more spinning.
    static void detachWheel(eng::GameObject& car, const std::string& name,
                            const std::shared_ptr<eng::Mesh>& mesh = nullptr,
                            const std::shared_ptr<eng::Material>& mat = nullptr);
    // Turns the wheels' spinners on or off.
    static void spinWheels(eng::GameObject& car, bool on);
    // Destroys the named children of the car's "collider", those that exist.
    static void destroyColliders(eng::GameObject& car, std::initializer_list<const char*> names);

    // Everything within `reach` of a blast centre: bodies get the impulse
    // (fading out at `radius`), people die by explosion (each once). With
    // `carsToo`, car glass breaks and every other destroyable car in reach
    // goes off 0.2 s later. Barrels in reach start their delayed explosion.
    static void blast(const eng::GameObject& self, const eng::Vec3& centre, float reach, float power, float radius,
                      float upWards, bool carsToo);
    // The car's body gets the big shove of its own blast.
    static void throwBody(eng::Rigidbody* body, float power, float radius, float upWards);
    // A haptic pulse when vibration is on.
    static void vibrate();
    static void shake();

    // The rider on a seat ("driver", "passanger"): the first child of
    // "BanditCont/<seat>" when it is there and shown; nullptr otherwise.
    static eng::GameObject* rider(eng::GameObject& car, const char* seat);
    // Turns a rider's walking self off and its seated self on.
    static void seatRider(eng::GameObject& rider);
    // Lifts a rider still in the car and kills it by explosion.
    static void killSeated(eng::GameObject* rider);

    static bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
};
