/*
 * Works out what a renderer draws with and keeps the list of enabled renderers in step with each
 * component's life. Colours and texture transforms start from the material, or from defaults
 * without one, and the property block has the last word.
 */
#include "engine/render/Renderer.h"

#include "engine/render/ComponentList.h"

namespace eng {

// The list holds raw pointers, so a renderer destroyed while still listed must leave it here.
Renderer::~Renderer() { ComponentList<Renderer>::remove(this); }

Material& Renderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial = sharedMaterial ? sharedMaterial->clone() : std::make_shared<Material>();
        if (!sharedMaterial->name.empty()) sharedMaterial->name += " (Instance)";
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    ownsMaterial_ = false;
}

Color Renderer::drawColor() const {
    Color c = sharedMaterial ? sharedMaterial->color : Color{};
    block_.getColor("_Color", c);
    return c;
}

Vec4 Renderer::textureScaleOffset() const {
    // Scale sits in x and y, offset in z and w; (1, 1, 0, 0) leaves texture coordinates unchanged.
    Vec4 st = sharedMaterial ? Vec4(sharedMaterial->mainTextureScale, sharedMaterial->mainTextureOffset)
                             : Vec4(1, 1, 0, 0);
    block_.getVector("_MainTex_ST", st);
    return st;
}

void Renderer::onEnable() { ComponentList<Renderer>::add(this); }
void Renderer::onDisable() { ComponentList<Renderer>::remove(this); }
const std::vector<Renderer*>& Renderer::all() { return ComponentList<Renderer>::items(); }

}  // namespace eng
