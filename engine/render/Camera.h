#pragma once
// A perspective camera looking along its object's +Z. The conversions work
// without a window, from eng::Screen's size. Screen points are pixels from
// the bottom-left corner with z the distance in front of the camera;
// viewport points run 0..1.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace eng {

class Texture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // cameras draw in rising depth order
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = -1;  // bit per layer
    // Both above zero: the camera draws into a texture of this many pixels
    // instead of the screen, for a RawImage to show (a model inside a window).
    int targetWidth = 0, targetHeight = 0;

    // The first enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    bool drawsToTexture() const { return targetWidth > 0 && targetHeight > 0; }
    // The picture it draws into; nullptr for a camera that draws to the screen.
    std::shared_ptr<Texture> targetTexture();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

    // World to the camera's own space (+Z forward, +Y up), without scale.
    Mat4 worldToCameraMatrix() const;
    // Camera space (+Z forward) to GL clip space.
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    Vec3 screenToViewportPoint(const Vec3& screen) const;
    Vec3 viewportToScreenPoint(const Vec3& viewport) const;
    // Rays start on the near plane and point away from the camera.
    Ray screenPointToRay(const Vec3& screen) const;
    Ray screenPointToRay(const Vec2& screen) const { return screenPointToRay(Vec3(screen, 0)); }
    Ray viewportPointToRay(const Vec3& viewport) const;
    Ray viewportPointToRay(const Vec2& viewport) const { return viewportPointToRay(Vec3(viewport, 0)); }

    void onEnable() override;
    void onDisable() override;


private:
    std::shared_ptr<Texture> target_;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing")
