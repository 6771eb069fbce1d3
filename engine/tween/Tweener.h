#pragma once
// A tween of one value read and written through a getter and a setter. The
// start value is read when the tween first renders (after its delay), so
// chained tweens start where the previous one left off.
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

namespace tweenmath {
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Vec4 lerp(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }
inline Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Quat lerp(const Quat& a, const Quat& b, float t);
inline float offset(float a, float b) { return a + b; }
inline Vec2 offset(const Vec2& a, const Vec2& b) { return a + b; }
inline Vec3 offset(const Vec3& a, const Vec3& b) { return a + b; }
inline Vec4 offset(const Vec4& a, const Vec4& b) { return a + b; }
inline Color offset(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Quat offset(const Quat& a, const Quat& b) { return a * b; }
}  // namespace tweenmath

template <class T>
class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Adjusts start and end once they are known (shortest turn for angles).
    using Prepare = std::function<void(T& start, T& end)>;
    // false when the written target is gone; the tween then dies quietly.
    using Alive = std::function<bool()>;

    Tweener(Getter get, Setter set, T end, float duration)
        : get_(std::move(get)), set_(std::move(set)), end_(end), endArg_(end), duration_(duration < 0 ? 0 : duration) {}

    // Starts from this value instead of reading the getter.
    Tweener& setStartValue(const T& start) {
        start_ = start;
        fixedStart_ = true;
        return *this;
    }
    Tweener& setPrepare(Prepare p) {
        prepare_ = std::move(p);
        return *this;
    }
    Tweener& setAlive(Alive a) {
        alive_ = std::move(a);
        return *this;
    }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    float loopDuration() const override { return duration_; }
    void begin() override {
        if (!fixedStart_ && get_) start_ = get_();
        end_ = relative_ ? tweenmath::offset(start_, endArg_) : endArg_;
        if (prepare_) prepare_(start_, end_);
    }
    void render(float eased, float) override {
        if (set_) set_(tweenmath::lerp(start_, end_, eased));
    }
    bool targetAlive() const override { return !alive_ || alive_(); }

private:
    Getter get_;
    Setter set_;
    Prepare prepare_;
    Alive alive_;
    T start_{};
    T end_{};
    T endArg_{};
    bool fixedStart_ = false;
    float duration_ = 0;
};

}  // namespace eng
