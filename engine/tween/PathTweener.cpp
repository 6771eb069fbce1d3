/*
 * Moves a Transform along a curve that starts wherever the transform stands when the curve is
 * built. Construction and startOver() build it once so that a length is known early; begin()
 * builds it again just before the first render, because the transform may have moved since. From
 * then on the curve is fixed, and render() turns eased progress into a position and, if asked, a
 * heading.
 */
#include "engine/tween/PathTweener.h"

#include <algorithm>

namespace eng {

PathTweener::PathTweener(Transform& target, std::vector<Vec3> points, float durationOrSpeed, bool speedBased,
                         PathOptions options)
    : target_(&target),
      wayPoints_(std::move(points)),
      durationOrSpeed_(durationOrSpeed > 0 ? durationOrSpeed : 0),
      speedBased_(speedBased),
      options_(options) {
    setEase(Ease::Linear);
    setLink(&target.gameObject());
    build();
}

void PathTweener::startOver(Transform& target, const std::vector<Vec3>& points, float durationOrSpeed,
                            bool speedBased, PathOptions options) {
    // Must come first: it also clears the ease and the link that are set again below.
    resetAsNew();
    target_ = &target;
    wayPoints_.assign(points.begin(), points.end());
    durationOrSpeed_ = durationOrSpeed > 0 ? durationOrSpeed : 0;
    speedBased_ = speedBased;
    options_ = options;
    setEase(Ease::Linear);
    setLink(&target.gameObject());
    build();
}

void PathTweener::build() {
    curvePoints_.clear();
    curvePoints_.reserve(wayPoints_.size() + 1);
    if (Transform* t = target_.get()) curvePoints_.push_back(options_.local ? t->localPosition() : t->position());
    curvePoints_.insert(curvePoints_.end(), wayPoints_.begin(), wayPoints_.end());
    path_.assign(curvePoints_, options_.closed, options_.subdivisionsPerSegment);
}

float PathTweener::loopDuration() const {
    if (!speedBased_) return durationOrSpeed_;
    // A path 12 units long at speed 4 lasts 3 seconds. A speed of 0 gives duration 0 instead of a
    // division by zero.
    return durationOrSpeed_ > 0 ? path_.length() / durationOrSpeed_ : 0.0f;
}

void PathTweener::begin() { build(); }

void PathTweener::render(float eased, float) {
    Transform* t = target_.get();
    if (!t) return;
    Vec3 p = path_.pointAtFraction(eased);
    if (options_.local) t->setLocalPosition(p);
    else t->setPosition(p);
    if (options_.lookAhead < 0) return;
    // The small minimum keeps a look-ahead of 0 usable, since two equal points would give no
    // direction.
    Vec3 ahead = path_.pointAtFraction(std::min(eased + std::max(options_.lookAhead, 1e-4f), 1.0f));
    Vec3 dir = ahead - p;
    // At the very end there is nothing ahead: keep the last heading.
    if (glm::length(dir) < 1e-5f) return;
    Quat q = math::lookRotation(glm::normalize(dir), options_.up);
    if (options_.local) t->setLocalRotation(q);
    else t->setRotation(q);
}

}  // namespace eng
