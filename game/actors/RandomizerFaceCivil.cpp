#include "game/actors/RandomizerFaceCivil.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

ENG_COMPONENT(RandomizerFaceCivil) {}

void RandomizerFaceCivil::awake() {
    eng::GameObject* civil = nullptr;
    // The component sits on the head; the civilian is the nearest parent named as one.
    for (eng::GameObject* g = &gameObject(); g; g = g->parentObject())
        if (g->name().find("civil") != std::string::npos) {
            civil = g;
            break;
        }
    // The shared rig also dresses people who are not passers-by (the
    // congressman): they keep the face their prefab gives them.
    if (!civil) return;
    _isMan = civil->name().find("civil_man") != std::string::npos;
    eng::Vec2 offset{0.25f, 0.25f};
    if (_isMan) offset = {eng::Random::range(0, 100) < 50 ? 0.0f : 0.5f, 0.25f};
    if (auto* head = getComponent<eng::Renderer>()) head->material().mainTextureOffset = offset;
}
