#pragma once
// Position, rotation and scale relative to the parent, with world values
// derived through the parent chain. Every game object has exactly one, as
// its first component; the hierarchy of objects lives here.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class Space { Self, World };

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    // One of many changes made together (a skeleton's pose): every change of
    // the batch passes the same newPoseBatch() value, and each subtree is
    // marked changed once instead of once per changed ancestor.
    void setLocalRotation(const Quat& q, uint64_t batch);
    static uint64_t newPoseBatch();
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& degrees);
    Vec3 lossyScale() const;
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    void setForward(const Vec3& f);

    void translate(const Vec3& delta, Space relativeTo = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = {0, 1, 0});
    void lookAt(const Transform& target, const Vec3& worldUp = {0, 1, 0});
    // Turns about an axis through a point, moving the position with it.
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);

    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;
    Vec3 inverseTransformDirection(const Vec3& d) const;
    Vec3 transformVector(const Vec3& v) const;
    Vec3 inverseTransformVector(const Vec3& v) const;
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values stay.
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by name path, "a/b/c"; nullptr when any step is missing.
    Transform* find(const std::string& path) const;
    Transform* root();
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(int(1 << 30)); }
    void detachChildren();

    // Grows whenever any transform's pose changes, so services that mirror
    // poses (physics) can skip re-reading an unchanged scene.
    static uint64_t poseVersion();
    // Changes (to a value no transform had before) whenever this transform's
    // world pose or scale may have changed: its own or an ancestor's. Setting
    // a value a transform already holds changes nothing.
    uint64_t version() const {
        if (!versionRead_) noteVersionRead();
        return version_;
    }
    // Grows whenever any object's parent changes.
    static uint64_t hierarchyVersion();
    // Grows whenever any transform's local scale is set to another value:
    // while it and the hierarchy version stay the same, every lossy scale
    // does too.
    static uint64_t scaleVersion();

protected:
    // Subclasses (the UI's rectangle) hear of pose changes: at least the
    // first after the pose or version was last read.
    virtual void onPoseChanged() {}

private:
    friend class World;
    friend class TransformSwap;
    void markDirty();
    void markDirty(uint64_t batch);
    void updateWorld() const;
    void noteVersionRead() const;
    // The next change walks the children again (they may hold clean poses).
    void forgetSkippedSubtree() const { versionRead_ = true; }

    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // The local matrix, kept while the local values stay: most world poses
    // are worked out again because an ancestor moved, not the transform.
    mutable Mat4 local_{1};
    mutable bool localDirty_ = true;
    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    // Someone read the version of this transform or of one below it since it
    // was last marked. A dirty subtree nobody has read since needs no second
    // mark: its world poses are still to be computed and its versions are
    // already new to every reader. Set on a transform, it is set on all above.
    mutable bool versionRead_ = false;
    uint64_t version_ = 0;

    static void hierarchyChanged();
};

}  // namespace eng

namespace eng {
template <class F> void GameObject::walk(bool includeInactive, F&& f) const { walkImpl(includeInactive, f); }
template <class F> bool GameObject::walkImpl(bool includeInactive, F& f) const {
    bool active = isAsset_ ? activeSelf_ : activeInHierarchy_;
    if (!includeInactive && !active) return true;
    if (!f(*this)) return false;
    for (size_t i = 0; i < transform_->childCount(); ++i)
        if (!transform_->child(i)->gameObject().walkImpl(includeInactive, f)) return false;
    return true;
}
}  // namespace eng
