/*
 * Builds tweens out of getter and setter closures and hands them to the current world's
 * TweenSystem. The transform tweens made here hold their target through a weak Ref, which serves
 * the reads, the writes and the alive check, and they link to its game object so that a kill by
 * object can find them. Settings such as the start value or the angle preparation go on before
 * add(), and the caller gets the same shared pointer that the system received. The world is looked
 * up on each call, so nothing here is kept between worlds.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

// slerp turns at an even rate along the shorter arc, negating one quaternion when needed. For
// nearly equal rotations glm falls back to a plain linear mix, whose result is slightly shorter
// than unit length, hence the normalize.
Quat tweenmath::lerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

namespace {

// Writes through a weak handle: a destroyed transform is never touched.
template <class T>
std::shared_ptr<Tweener<T>> transformTween(Transform& t, T end, float duration, T (Transform::*get)() const,
                                           void (Transform::*set)(const T&)) {
    // The closures capture this handle by value and not the reference t, because the tween can
    // outlive the transform.
    Ref<Transform> ref(&t);
    // The accessors come as member pointers, so one template serves any property whose getter and
    // setter have these exact shapes. T{} only gives the getter something to return once the
    // transform is gone; the setter then writes nothing.
    auto tw = std::make_shared<Tweener<T>>([ref, get]() { return ref ? (ref.get()->*get)() : T{}; },
                                           [ref, set](const T& v) {
                                               if (Transform* p = ref.get()) (p->*set)(v);
                                           },
                                           end, duration);
    // Reported through targetAlive(), so the tween can end itself once the transform is destroyed.
    tw->setAlive([ref] { return bool(ref); });
    // The link is the game object and not the Transform, so that is the object to pass to
    // Tweens::kill().
    tw->setLink(&t.gameObject());
    return tw;
}

Vec3 localPos(const Transform& t) { return t.localPosition(); }
Vec3 localScl(const Transform& t) { return t.localScale(); }
Quat localRot(const Transform& t) { return t.localRotation(); }

// Moves each end angle to the equivalent nearest the start. From 350 to 10 the delta is 20, so the
// end becomes 370 and the plain lerp turns 20 degrees forward instead of 340 back. The end may
// therefore lie outside 0 to 360. Each axis is handled on its own.
void shortestEuler(Vec3& start, Vec3& end) {
    for (int i = 0; i < 3; ++i) end[i] = start[i] + math::deltaAngle(start[i], end[i]);
}

}  // namespace

// Without a tween system the tween is only logged and dropped here. The factories still return it,
// so callers get a non-null pointer to a tween that no system steps.
void Tweens::add(const TweenPtr& tween) {
    if (auto* sys = World::get().system<TweenSystem>()) sys->add(tween);
    else Debug::logError("Tween: no tween system in this world");
}

// The getter and setter overloads set neither a link nor an alive check. A kill by object misses
// these tweens unless the caller links them, and whatever the closures refer to must stay valid
// while the tween runs.
std::shared_ptr<Tweener<float>> Tweens::to(std::function<float()> get, std::function<void(float)> set, float end,
                                           float duration) {
    // Tweener's own test for an empty setter sees this wrapper, which is never empty, so the
    // caller's function has to be tested inside it.
    auto tw = std::make_shared<Tweener<float>>(std::move(get), [set](const float& v) { if (set) set(v); }, end,
                                               duration);
    add(tw);
    return tw;
}

std::shared_ptr<Tweener<Vec3>> Tweens::to(std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                                          const Vec3& end, float duration) {
    auto tw = std::make_shared<Tweener<Vec3>>(std::move(get), std::move(set), end, duration);
    add(tw);
    return tw;
}

std::shared_ptr<Tweener<Color>> Tweens::to(std::function<Color()> get, std::function<void(const Color&)> set,
                                           const Color& end, float duration) {
    auto tw = std::make_shared<Tweener<Color>>(std::move(get), std::move(set), end, duration);
    add(tw);
    return tw;
}

std::shared_ptr<Tweener<float>> Tweens::value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto tw = std::make_shared<Tweener<float>>(nullptr, [onValue](const float& v) { if (onValue) onValue(v); }, to,
                                               duration);
    // There is no getter, so without this fixed start begin() would leave the start at 0. With
    // from 5 and to 10, an eased progress of 0.5 hands 7.5 to onValue.
    tw->setStartValue(from);
    add(tw);
    return tw;
}

std::shared_ptr<Tweener<Vec3>> Tweens::move(Transform& t, const Vec3& end, float duration) {
    auto tw = transformTween<Vec3>(t, end, duration, &Transform::position, &Transform::setPosition);
    add(tw);
    return tw;
}

std::shared_ptr<Tweener<Vec3>> Tweens::moveLocal(Transform& t, const Vec3& end, float duration) {
    Ref<Transform> ref(&t);
    auto tw = std::make_shared<Tweener<Vec3>>([ref] { return ref ? localPos(*ref) : Vec3(0); },
                                              [ref](const Vec3& v) { if (ref) ref->setLocalPosition(v); }, end,
                                              duration);
    tw->setAlive([ref] { return bool(ref); });
    tw->setLink(&t.gameObject());
    add(tw);
    return tw;
}

std::shared_ptr<Tweener<Vec3>> Tweens::rotate(Transform& t, const Vec3& endEuler, float duration, RotateMode mode) {
    auto tw = transformTween<Vec3>(t, endEuler, duration, &Transform::eulerAngles, &Transform::setEulerAngles);
    // The preparation runs in begin(), after the start is read and a relative end is resolved, so
    // it sees the final angles. Going from 0 to 720, Fast finds a delta of 0 and does not turn,
    // while FastBeyond360 makes two whole turns.
    if (mode == RotateMode::Fast) tw->setPrepare(shortestEuler);
    add(tw);
    return tw;
}

std::shared_ptr<Tweener<Vec3>> Tweens::rotateLocal(Transform& t, const Vec3& endEuler, float duration,
                                                   RotateMode mode) {
    auto tw = transformTween<Vec3>(t, endEuler, duration, &Transform::localEulerAngles, &Transform::setLocalEulerAngles);
    if (mode == RotateMode::Fast) tw->setPrepare(shortestEuler);
    add(tw);
    return tw;
}

std::shared_ptr<Tweener<Quat>> Tweens::rotateQuaternion(Transform& t, const Quat& end, float duration) {
    // No preparation is needed as with Euler angles, since the quaternion lerp already takes the
    // shorter arc.
    auto tw = transformTween<Quat>(t, end, duration, &Transform::rotation, &Transform::setRotation);
    add(tw);
    return tw;
}

std::shared_ptr<Tweener<Quat>> Tweens::rotateLocalQuaternion(Transform& t, const Quat& end, float duration) {
    Ref<Transform> ref(&t);
    // The w component comes first, so the fallback is the identity rotation.
    auto tw = std::make_shared<Tweener<Quat>>([ref] { return ref ? localRot(*ref) : Quat(1, 0, 0, 0); },
                                              [ref](const Quat& q) { if (ref) ref->setLocalRotation(q); }, end,
                                              duration);
    tw->setAlive([ref] { return bool(ref); });
    tw->setLink(&t.gameObject());
    add(tw);
    return tw;
}

std::shared_ptr<Tweener<Vec3>> Tweens::scale(Transform& t, const Vec3& end, float duration) {
    Ref<Transform> ref(&t);
    // The fallback is unit scale, the neutral value, where a zero vector would mean a collapsed
    // object.
    auto tw = std::make_shared<Tweener<Vec3>>([ref] { return ref ? localScl(*ref) : Vec3(1); },
                                              [ref](const Vec3& v) { if (ref) ref->setLocalScale(v); }, end, duration);
    tw->setAlive([ref] { return bool(ref); });
    tw->setLink(&t.gameObject());
    add(tw);
    return tw;
}

std::shared_ptr<Tweener<Vec3>> Tweens::scale(Transform& t, float end, float duration) {
    return scale(t, Vec3(end), duration);
}

std::shared_ptr<PathTweener> Tweens::path(Transform& t, std::vector<Vec3> points, float duration, PathOptions options) {
    // The flag tells how to read the number before it: false for seconds, true for units per
    // second as in pathAtSpeed.
    auto tw = std::make_shared<PathTweener>(t, std::move(points), duration, false, options);
    add(tw);
    return tw;
}

std::shared_ptr<PathTweener> Tweens::pathAtSpeed(Transform& t, std::vector<Vec3> points, float speed,
                                                 PathOptions options) {
    auto tw = std::make_shared<PathTweener>(t, std::move(points), speed, true, options);
    add(tw);
    return tw;
}

std::shared_ptr<PathTweener> Tweens::pathAtSpeed(const std::shared_ptr<PathTweener>& reuse, Transform& t,
                                                 const std::vector<Vec3>& points, float speed, PathOptions options) {
    // Falls back to the overload that makes a new tween, so the result may differ from reuse.
    // Callers should keep the returned pointer for the next run.
    if (!reuse || !reuse->canStartOver()) return pathAtSpeed(t, points, speed, options);
    reuse->startOver(t, points, speed, true, options);
    add(reuse);
    return reuse;
}

SequencePtr Tweens::sequence() {
    auto s = std::make_shared<TweenSequence>();
    // Linear keeps the sequence's own progress even, so the eases of its children are not bent a
    // second time.
    s->setEase(Ease::Linear);
    // The sequence is handed over while still empty. Tweens start moving on the frame after they
    // are made, which leaves the caller the rest of this frame to fill it.
    add(s);
    return s;
}

int Tweens::kill(const Object& target, bool complete) {
    auto* sys = World::get().system<TweenSystem>();
    // With no system there is nothing to kill, so the count is 0 and no error is logged.
    return sys ? sys->kill(&target, complete) : 0;
}

void Tweens::killAll(bool complete) {
    if (auto* sys = World::get().system<TweenSystem>()) sys->killAll(complete);
}

size_t Tweens::activeCount() {
    auto* sys = World::get().system<TweenSystem>();
    return sys ? sys->activeCount() : 0;
}

}  // namespace eng
