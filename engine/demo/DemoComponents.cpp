/*
 * Turns one object every update and runs the other two components as coroutines started once from
 * start(). Each co_await hands control back to the frame loop until the next frame or the end of
 * the wait, so locals such as the leg number and the seconds left carry the state between frames.
 * The registrations at the end tie field names to the members these coroutines read while running.
 */
#include "engine/demo/DemoComponents.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng::demo {

static std::string fmt(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

void Spinner::update() { transform().rotate(axis, degreesPerSecond * Time::deltaTime(), Space::World); }

void Patrol::start() { startSequence(walk()); }

Task Patrol::walk() {
    transform().setPosition(pointA);
    Vec3 to = pointB;
    for (int leg = 1;; ++leg) {
        // The position is read again each frame, so a push from elsewhere is walked off too. At
        // speed 2 and 60 frames a second a step is about 0.033, so the default leg of 5 takes
        // about 150 frames.
        while (glm::length(transform().position() - to) > 1e-4f) {
            transform().setPosition(math::moveTowards(transform().position(), to, speed * Time::deltaTime()));
            co_await NextFrame();
        }
        Debug::log(name() + " reached " + fmt(to) + " on leg " + std::to_string(leg) + " at frame " +
                   std::to_string(Time::frameCount()));
        float wait = pause + Random::range(0.0f, 0.5f);
        co_await WaitSeconds(wait);
        // An exact compare is enough because `to` is a copy of one of the points.
        to = (to == pointB) ? pointA : pointB;
    }
}

void Countdown::start() { startSequence(run()); }

Task Countdown::run() {
    // The cast drops the fraction: 3.7 logs 3, 2, 1. Zero or less logs no count and goes straight
    // to the target.
    for (int left = int(seconds); left > 0; --left) {
        Debug::log(name() + ": " + std::to_string(left));
        co_await WaitSeconds(1);
    }
    if (target) {
        Debug::log(name() + ": removing " + target->name());
        destroy(target.get());
    }
    // destroy() only queues the object for the destruction pass later in the frame, so the
    // reference is tested a frame later.
    co_await NextFrame();
    Debug::log(name() + ": target gone = " + std::string(target ? "no" : "yes"));
}

ENG_COMPONENT(Spinner) {
    t.field("axis", &Spinner::axis);
    t.field("degreesPerSecond", &Spinner::degreesPerSecond);
}
ENG_COMPONENT(Patrol) {
    t.field("pointA", &Patrol::pointA);
    t.field("pointB", &Patrol::pointB);
    t.field("speed", &Patrol::speed);
    t.field("pause", &Patrol::pause);
}
ENG_COMPONENT(Countdown) {
    t.field("seconds", &Countdown::seconds);
    t.field("target", &Countdown::target);
}

}  // namespace eng::demo
