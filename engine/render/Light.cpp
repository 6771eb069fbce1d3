/*
 * Enabled lights keep themselves in ComponentList<Light>, and sun() answers the first directional
 * one it meets there, so list order decides which light wins.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/ComponentList.h"

namespace eng {

// Covers a light destroyed without onDisable(), whose pointer would otherwise stay in the list.
Light::~Light() { ComponentList<Light>::remove(this); }
void Light::onEnable() { ComponentList<Light>::add(this); }
void Light::onDisable() { ComponentList<Light>::remove(this); }

Light* Light::sun() {
    for (Light* l : ComponentList<Light>::items())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

Vec3 Light::direction() const { return math::safeNormalize(transform().forward()); }

ENG_COMPONENT(Light) {
    t.field("type", &Light::type);
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
}

}  // namespace eng
