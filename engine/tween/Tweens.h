#pragma once
// Making tweens. Each returns the tween already playing; keep the pointer to
// kill it, chain settings on it, or put it in a sequence. Transform tweens
// are linked to the transform's object and die with it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/PathTweener.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweener.h"

namespace eng {

class Transform;

enum class RotateMode {
    Fast,           // each Euler angle the short way round
    FastBeyond360,  // Euler angles exactly as given (whole turns allowed)
};

class Tweens {
public:
    // Any value through a getter and a setter (a camera's field of view, a colour).
    static std::shared_ptr<Tweener<float>> to(std::function<float()> get, std::function<void(float)> set, float end,
                                              float duration);
    static std::shared_ptr<Tweener<Vec3>> to(std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                                             const Vec3& end, float duration);
    static std::shared_ptr<Tweener<Color>> to(std::function<Color()> get, std::function<void(const Color&)> set,
                                              const Color& end, float duration);
    // A number from `from` to `to`, handed to onValue each frame.
    static std::shared_ptr<Tweener<float>> value(float from, float to, float duration, std::function<void(float)> onValue);

    static std::shared_ptr<Tweener<Vec3>> move(Transform& t, const Vec3& end, float duration);
    static std::shared_ptr<Tweener<Vec3>> moveLocal(Transform& t, const Vec3& end, float duration);
    // Euler degrees.
    static std::shared_ptr<Tweener<Vec3>> rotate(Transform& t, const Vec3& endEuler, float duration,
                                                 RotateMode mode = RotateMode::Fast);
    static std::shared_ptr<Tweener<Vec3>> rotateLocal(Transform& t, const Vec3& endEuler, float duration,
                                                      RotateMode mode = RotateMode::Fast);
    static std::shared_ptr<Tweener<Quat>> rotateQuaternion(Transform& t, const Quat& end, float duration);
    static std::shared_ptr<Tweener<Quat>> rotateLocalQuaternion(Transform& t, const Quat& end, float duration);
    static std::shared_ptr<Tweener<Vec3>> scale(Transform& t, const Vec3& end, float duration);
    static std::shared_ptr<Tweener<Vec3>> scale(Transform& t, float end, float duration);

    // Through the points (world space unless options.local) in `duration` seconds.
    static std::shared_ptr<PathTweener> path(Transform& t, std::vector<Vec3> points, float duration,
                                             PathOptions options = {});
    // The same at `speed` units per second.
    static std::shared_ptr<PathTweener> pathAtSpeed(Transform& t, std::vector<Vec3> points, float speed,
                                                    PathOptions options = {});
    // The same on `reuse` when it canStartOver() (a route driven again and
    // again needs no new tween each run); a new tween otherwise.
    static std::shared_ptr<PathTweener> pathAtSpeed(const std::shared_ptr<PathTweener>& reuse, Transform& t,
                                                    const std::vector<Vec3>& points, float speed,
                                                    PathOptions options = {});

    static SequencePtr sequence();

    // Every tween linked to the object; returns how many.
    static int kill(const Object& target, bool complete = false);
    static void killAll(bool complete = false);
    static size_t activeCount();

    // Hands a tween made elsewhere to the tween system.
    template <class T> static std::shared_ptr<T> track(std::shared_ptr<T> tween) {
        add(tween);
        return tween;
    }

private:
    static void add(const TweenPtr& tween);
};

}  // namespace eng
