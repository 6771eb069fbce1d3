/*
 * Drives a car in separate runs, each a path tween through the current positions of the route
 * points. startRun() launches runSequence(), which waits and builds the tween; its completion
 * calls runEnded(), which either starts the next run or leaves the car standing.
 */
#include "game/vehicles/CarForCity.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundControll.h"
#include "game/vehicles/CarSwicherCity.h"
#include "game/vehicles/WayPointManager.h"

ENG_COMPONENT(CarForCity) {
    t.field("speed", &CarForCity::speed);
    t.field("waitStart", &CarForCity::waitStart);
    t.field("wayPoints", &CarForCity::wayPoints);
    t.field("teleportToStart", &CarForCity::teleportToStart);
    t.field("wayPointInner", &CarForCity::wayPointInner);
}

void CarForCity::start() {
    rigidbody = getComponent<eng::Rigidbody>();
    _carSwicher = getComponent<CarSwicherCity>();
    _startPos = transform().position();
    _startRot = transform().rotation();
    if (eng::GameObject* route = wayPoints.get()) {
        for (size_t i = 0; eng::Transform* p = route->transform().child(i); ++i) _wayPoints.emplace_back(p);
        // Has to happen before startRun(), which sets wayPointInner back to 0. The chosen point's
        // parent supplies the loop flag.
        if (wayPointInner >= 0 && size_t(wayPointInner) < _wayPoints.size() && _wayPoints[size_t(wayPointInner)])
            if (eng::Transform* parent = _wayPoints[size_t(wayPointInner)]->parent())
                _wp = parent->gameObject().getComponent<WayPointManager>();
    }
    startRun();
    SoundControll::play("sound/Cars/Engines/car1/car_V8_slow", 0.0f, 0.0f, &gameObject(), true);
}

void CarForCity::onDestroy() {
    // The completion callback captures this, so a running tween must not outlive the component.
    if (pathRouteTween) pathRouteTween->kill();
}

void CarForCity::startRun() {
    wayPointInner = 0;
    startSequence(runSequence());
}

eng::Task CarForCity::runSequence() {
    if (waitStart > 0) co_await eng::WaitSeconds(waitStart);
    std::vector<eng::Vec3>& points = _runPoints;
    points.clear();
    // Positions are read anew for each run, so moved points count and vanished ones are skipped.
    // With none left there is no tween and the runs end.
    for (auto& p : _wayPoints)
        if (p) points.push_back(p->position());
    if (points.empty()) co_return;
    eng::PathOptions options;
    options.closed = false;
    options.subdivisionsPerSegment = 10;
    options.lookAhead = 0.05f;
    options.up = eng::Vec3(0, 1, 0);
    // Takes the first slot that is empty or can start over. If run 1 in slot 0 is still finishing
    // when run 2 begins, run 2 gets slot 1.
    std::shared_ptr<eng::PathTweener>* slot = &_runTweens[0];
    for (auto& kept : _runTweens)
        if (!kept || kept->canStartOver()) {
            slot = &kept;
            break;
        }
    *slot = eng::Tweens::pathAtSpeed(*slot, transform(), points, speed, options);
    pathRouteTween = *slot;
    pathRouteTween->setEase(eng::Ease::Linear);
    pathRouteTween->onComplete([this] { runEnded(); });
}

void CarForCity::runEnded() {
    // Cleared first so that driving() is false during the wait before the next run.
    pathRouteTween.reset();
    ++_runs;
    if (CarSwicherCity* look = _carSwicher.get()) look->getRandom();
    // Jumping back takes precedence over the loop flag. With neither, the car stays where the run
    // ended.
    if (teleportToStart) {
        transform().setPositionAndRotation(_startPos, _startRot);
        startRun();
    } else if (WayPointManager* wp = _wp.get(); wp && wp->loop) {
        startRun();
    }
}
