/*
 * Keeps each object's local pose and works out its world matrix and rotation only when they are
 * read. A setter stores the local value and markDirty() flags the subtree; a later read climbs
 * through updateWorld(), settling the ancestors first. Three counters shared by all transforms let
 * other code notice a changed pose, parent or scale without comparing values. A change of parent
 * goes through the World, which holds the scene roots and switches objects on or off to match.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/World.h"

namespace eng {

namespace {
uint64_t gPoseVersion = 0;
uint64_t gHierarchyVersion = 0;
uint64_t gScaleVersion = 0;
}  // namespace

// A fresh number from the start, so a reader holding another transform's version can't take this
// one for unchanged.
Transform::Transform() : version_(++gPoseVersion) {}
Transform::~Transform() = default;

uint64_t Transform::poseVersion() { return gPoseVersion; }
uint64_t Transform::hierarchyVersion() { return gHierarchyVersion; }
uint64_t Transform::scaleVersion() { return gScaleVersion; }
void Transform::hierarchyChanged() { ++gHierarchyVersion; }

// A child still dirty and unread since its last mark is skipped with its
// subtree: any world read below it would have cleaned it on the way up.
void Transform::markDirty() {
    dirty_ = true;
    version_ = ++gPoseVersion;
    versionRead_ = false;
    for (Transform* c : children_)
        if (!c->dirty_ || c->versionRead_) c->markDirty();
    onPoseChanged();
}

// World poses should not be read until the batch is finished: a read clears dirty_, and a further
// change with the same number returns early without setting it again.
void Transform::markDirty(uint64_t batch) {
    if (version_ == batch) return;  // marked with its subtree earlier in the batch
    dirty_ = true;
    version_ = batch;
    versionRead_ = false;
    for (Transform* c : children_)
        if (!c->dirty_ || c->versionRead_) c->markDirty(batch);
    onPoseChanged();
}

// With the ancestors flagged too, the next mark from above comes down through parents that are
// still dirty; otherwise this reader would go on seeing the old version.
void Transform::noteVersionRead() const {
    for (const Transform* t = this; t && !t->versionRead_; t = t->parent_) t->versionRead_ = true;
}

uint64_t Transform::newPoseBatch() { return ++gPoseVersion; }

void Transform::updateWorld() const {
    if (!dirty_) return;
    if (localDirty_) {
        // Applied to a point from right to left: scale, then rotation, then translation.
        local_ = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
        localDirty_ = false;
    }
    if (parent_) {
        // The parent's getter settles the parent first, so a chain of dirty ancestors is worked
        // out from the root down.
        world_ = parent_->localToWorldMatrix() * local_;
        // The rotation is carried apart from the matrix, which also holds scale. Normalising keeps
        // rounding from building up along a deep chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local_;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

namespace {
// The same bits: -0 and 0 differ, so a skipped set leaves exactly what a set would.
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
}  // namespace

void Transform::setLocalPosition(const Vec3& p) {
    if (sameBits(p, localPosition_)) return;
    localPosition_ = p;
    localDirty_ = true;
    markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    // Normalised before the comparison, because the stored value is normalised as well.
    const Quat n = glm::normalize(q);
    if (sameBits(n, localRotation_)) return;
    localRotation_ = n;
    localDirty_ = true;
    markDirty();
}
void Transform::setLocalRotation(const Quat& q, uint64_t batch) {
    const Quat n = glm::normalize(q);
    if (sameBits(n, localRotation_)) return;
    localRotation_ = n;
    localDirty_ = true;
    markDirty(batch);
}
void Transform::setLocalScale(const Vec3& s) {
    if (sameBits(s, localScale_)) return;
    localScale_ = s;
    localDirty_ = true;
    ++gScaleVersion;
    markDirty();
}
Vec3 Transform::localEulerAngles() const { return math::eulerAngles(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& d) { setLocalRotation(math::euler(d)); }

const Mat4& Transform::localToWorldMatrix() const {
    updateWorld();
    return world_;
}
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }
void Transform::setPosition(const Vec3& p) {
    // Local is the inverse of the parent applied to world: under a parent at x = 10 with scale 2,
    // a world x of 14 is stored as 2.
    if (parent_) setLocalPosition(Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1)));
    else setLocalPosition(p);
}
Quat Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}
void Transform::setRotation(const Quat& q) {
    if (parent_) setLocalRotation(glm::inverse(parent_->rotation()) * q);
    else setLocalRotation(q);
}
Vec3 Transform::eulerAngles() const { return math::eulerAngles(rotation()); }
void Transform::setEulerAngles(const Vec3& d) { setRotation(math::euler(d)); }
// Multiplies axis by axis and ignores rotation, so under a turned, unevenly scaled parent the
// result is only an approximation.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }
void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
void Transform::setForward(const Vec3& f) { setRotation(math::lookRotation(f)); }

void Transform::translate(const Vec3& d, Space s) {
    // The offset is turned but not scaled, so the distance is in world units.
    if (s == Space::Self) setPosition(position() + transformDirection(d));
    else setPosition(position() + d);
}
void Transform::rotate(const Vec3& e, Space s) {
    Quat q = math::euler(e);
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    if (s == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}
void Transform::rotate(const Vec3& axis, float deg, Space s) {
    Quat q = math::angleAxis(deg, axis);
    if (s == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}
void Transform::lookAt(const Vec3& p, const Vec3& up) {
    Vec3 d = p - position();
    // Too close to give a direction, so the rotation is left as it is.
    if (glm::length(d) < 1e-7f) return;
    setRotation(math::lookRotation(d, up));
}
void Transform::lookAt(const Transform& t, const Vec3& up) { lookAt(t.position(), up); }
void Transform::rotateAround(const Vec3& point, const Vec3& axis, float deg) {
    Quat q = math::angleAxis(deg, axis);
    // Swings the offset from the point: half a turn about the y axis through the origin takes (1,
    // 0, 0) to (-1, 0, 0).
    Vec3 p = point + q * (position() - point);
    setPosition(p);
    setRotation(q * rotation());
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
// A w of 0 drops the translation but keeps scale and rotation.
Vec3 Transform::transformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }
Vec3 Transform::inverseTransformVector(const Vec3& v) const { return Vec3(worldToLocalMatrix() * Vec4(v, 0)); }

void Transform::setParent(Transform* p, bool stays) {
    if (p == parent_ || p == this) return;
    if (p && p->isChildOf(*this)) return;  // would make a loop
    // Taken before the parent changes; afterwards the old world pose can no longer be worked out.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    World::get().reparent(*this, p);
    if (stays) {
        ++gScaleVersion;
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            // A world scale of 6 under a parent scale of 2 becomes a local 3. A zero axis can't be
            // divided by, so the world value is kept there.
            localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localScale_ = ws;
        }
        localDirty_ = true;
        setPosition(wp);
        setRotation(wr);
    }
    // Needed when the local values stay: no setter has run, yet the new parent gives another world
    // pose.
    markDirty();
    for (auto& c : gameObject().components()) c->onTransformParentChanged();
}

// Each part is matched against direct children, and the first in sibling order wins when names
// repeat. Empty parts are skipped, so "a//b" finds the same as "a/b".
Transform* Transform::find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : cur->children_)
                if (c->gameObject().name() == part) {
                    next = c;
                    break;
                }
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // An empty path answers this transform; one made only of slashes goes nowhere and answers
    // nullptr.
    return const_cast<Transform*>(cur == this && !path.empty() ? nullptr : cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}
// The walk begins at this transform, so it counts as its own child; setParent() relies on that to
// refuse loops.
bool Transform::isChildOf(const Transform& o) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &o) return true;
    return false;
}
int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : World::get().rootsOf(gameObject().scene());
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : int(it - list.begin());
}
void Transform::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : World::get().rootsOf(gameObject().scene());
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so the size is the last valid slot: among four siblings, an index
    // of 1 << 30 becomes 3.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}
void Transform::detachChildren() {
    // A copy, because each setParent() removes the child from children_.
    auto copy = children_;
    for (Transform* c : copy) c->setParent(nullptr);
}

}  // namespace eng
