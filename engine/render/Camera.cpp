/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Viewport coordinates run from 0 to 1 across the picture, screen coordinates are pixels, and z in
 * both is the distance along the camera's forward axis. The screen versions scale to or from
 * viewport space and leave the rest to the viewport versions. Picture size comes from the target
 * texture when the camera has one, otherwise from the screen.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/ComponentList.h"
#include "engine/render/Texture.h"

namespace eng {

// Also removed here, so a camera destroyed while still enabled leaves no dangling pointer in the
// list.
Camera::~Camera() { ComponentList<Camera>::remove(this); }
void Camera::onEnable() { ComponentList<Camera>::add(this); }
void Camera::onDisable() { ComponentList<Camera>::remove(this); }
const std::vector<Camera*>& Camera::allCameras() { return ComponentList<Camera>::items(); }

Camera* Camera::main() {
    const auto& cams = allCameras();
    for (Camera* c : cams)
        if (c->compareTag("MainCamera")) return c;
    // A camera drawing a window's picture never looks at the level.
    for (Camera* c : cams)
        if (!c->drawsToTexture()) return c;
    return nullptr;
}

std::shared_ptr<Texture> Camera::targetTexture() {
    if (!drawsToTexture()) return nullptr;
    // Rebuilt when the size changes; whoever holds the earlier texture keeps it alive but no
    // longer shares this one.
    if (!target_ || target_->width() != targetWidth || target_->height() != targetHeight)
        target_ = std::make_shared<Texture>(targetWidth, targetHeight,
                                            std::vector<uint8_t>(size_t(targetWidth) * size_t(targetHeight) * 4, 0));
    return target_;
}

int Camera::pixelWidth() const { return drawsToTexture() ? targetWidth : Screen::width(); }
int Camera::pixelHeight() const { return drawsToTexture() ? targetHeight : Screen::height(); }
float Camera::aspect() const { return float(pixelWidth()) / float(std::max(1, pixelHeight())); }

Mat4 Camera::worldToCameraMatrix() const {
    // Built from position and rotation alone, so the object's scale does not distort the view.
    Mat4 camToWorld = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix() const {
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad;
    float nearP = std::max(nearClipPlane, 1e-4f);
    // Kept beyond the near plane, because equal planes would make the projection divide by zero.
    float farP = std::max(farClipPlane, nearP * 1.001f);
    // GL looks along -Z; the camera's space looks along +Z.
    return glm::perspective(fov, aspect(), nearP, farP) * glm::scale(Mat4(1), Vec3(1, 1, -1));
}

Vec3 Camera::worldToViewportPoint(const Vec3& w) const {
    Vec4 c = worldToCameraMatrix() * Vec4(w, 1);
    Vec4 clip = projectionMatrix() * c;
    // A point in the camera's own plane has no projection; the centre is returned instead of
    // dividing by zero.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, c.z};
    Vec2 ndc = Vec2(clip) / clip.w;
    // With a 90 degree field of view, aspect 1 and an unrotated camera at the origin, (1, 0, 2)
    // has w 2 and ndc x 0.5, giving (0.75, 0.5, 2). A point behind the camera has negative z, so
    // check z before using x and y.
    return {(ndc + 1.0f) * 0.5f, c.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& w) const { return viewportToScreenPoint(worldToViewportPoint(w)); }

Vec3 Camera::viewportToWorldPoint(const Vec3& v) const {
    float t = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad * 0.5f);
    Vec2 ndc = Vec2(v) * 2.0f - 1.0f;
    // Inverse of worldToViewportPoint: (0.75, 0.5, 2) in that example gives x = 0.5 * 2 * 1 * 1 =
    // 1. With z = 0 every point falls on the camera itself.
    Vec3 local(ndc.x * v.z * t * aspect(), ndc.y * v.z * t, v.z);
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::screenToWorldPoint(const Vec3& s) const { return viewportToWorldPoint(screenToViewportPoint(s)); }

Vec3 Camera::screenToViewportPoint(const Vec3& s) const {
    // The lower bound of 1 avoids a division by zero when the picture has no size.
    return {s.x / float(std::max(1, pixelWidth())), s.y / float(std::max(1, pixelHeight())), s.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& v) const {
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Ray Camera::viewportPointToRay(const Vec3& v) const {
    float nearP = std::max(nearClipPlane, 1e-4f);
    // The ray starts on the near plane, whatever z was passed in; at distance zero it would have
    // no direction.
    Vec3 onNear = viewportToWorldPoint({v.x, v.y, nearP});
    return {onNear, math::safeNormalize(onNear - transform().position())};
}

Ray Camera::screenPointToRay(const Vec3& s) const { return viewportPointToRay(screenToViewportPoint(s)); }

// The target texture is not registered, since targetTexture() rebuilds it from targetWidth and
// targetHeight.
ENG_COMPONENT(Camera) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClipPlane", &Camera::nearClipPlane);
    t.field("farClipPlane", &Camera::farClipPlane);
    t.field("depth", &Camera::depth);
    t.field("clearFlags", &Camera::clearFlags);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("cullingMask", &Camera::cullingMask);
    t.field("targetWidth", &Camera::targetWidth);
    t.field("targetHeight", &Camera::targetHeight);
}

}  // namespace eng
