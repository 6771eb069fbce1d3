/*
 * Draws the particles of the ParticleSystem on the same object as sprite quads in the UI. awake
 * switches off that system's world drawing, and buildMesh reads its current particles on each
 * call.
 */
#include "engine/ui/ParticleImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_COMPONENT(ParticleImage) {
    t.base<Graphic>();
    t.field("sprite", &ParticleImage::sprite);
}

void ParticleImage::awake() {
    // Otherwise the particles could show in the world as well as on the canvas.
    if (ParticleSystem* ps = system()) ps->drawnInWorld = false;
}

ParticleSystem* ParticleImage::system() const { return gameObject().getComponent<ParticleSystem>(); }

std::shared_ptr<Texture> ParticleImage::mainTexture() const { return sprite ? sprite->texture : nullptr; }

void ParticleImage::buildMesh(std::vector<Vertex2D>& out) const {
    ParticleSystem* ps = system();
    RectTransform* rt = rectTransform();
    if (!ps || !rt || ps->particles().empty()) return;
    const Affine2D toScreen = rt->localToScreen();
    const Vec2 uvMin = sprite ? sprite->uvMin() : Vec2(0, 0), uvMax = sprite ? sprite->uvMax() : Vec2(1, 1);
    // Taken once for all particles, so fading the graphic or its canvas group fades them together.
    const Color base = drawColor();
    for (const Particle& p : ps->particles()) {
        // Size is the full edge: 10 puts the corners 5 units from the centre on each axis.
        const float half = p.size * 0.5f;
        // Positions count as the rectangle's local units, and z is ignored.
        const Vec2 c(p.position.x, p.position.y);
        Color col{base.r * p.color.r, base.g * p.color.g, base.b * p.color.b, base.a * p.color.a};
        Vertex2D bl{toScreen.apply(c + Vec2(-half, -half)), {uvMin.x, uvMin.y}, col};
        Vertex2D tl{toScreen.apply(c + Vec2(-half, half)), {uvMin.x, uvMax.y}, col};
        Vertex2D tr{toScreen.apply(c + Vec2(half, half)), {uvMax.x, uvMax.y}, col};
        Vertex2D br{toScreen.apply(c + Vec2(half, -half)), {uvMax.x, uvMin.y}, col};
        out.insert(out.end(), {bl, tl, tr, bl, tr, br});
    }
}

}  // namespace eng
