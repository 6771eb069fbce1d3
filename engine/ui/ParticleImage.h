#pragma once
// Draws the particle system on the same object inside a canvas: particle
// positions are read in this rectangle's own units (pivot at the origin),
// so an effect can fly between UI elements at any screen size. The system
// should simulate in Local space; the 3D renderer then leaves it alone.
//
// Content: {"type": "ParticleImage", "sprite": "prefab/UI/disc"}
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng {

class ParticleSystem;

class ParticleImage : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  // nullptr: plain squares

    ParticleImage() { raycastTarget = false; }

    void buildMesh(std::vector<Vertex2D>& out) const override;
    std::shared_ptr<Texture> mainTexture() const override;
    bool raycast(const Vec2&) const override { return false; }

    void awake() override;

private:
    ParticleSystem* system() const;
};

}  // namespace eng
