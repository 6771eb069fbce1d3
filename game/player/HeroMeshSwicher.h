#pragma once
// Dresses a hero model in a skin: body mesh and material, hat mesh and material.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/level/HeroSkinView.h"

namespace eng {
class MeshFilter;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace eng
class HeroMeshConteyner;

class HeroMeshSwicher : public eng::Component, public HeroSkinView {
public:
    eng::Ref<eng::GameObject> data;

    void swich(int currID) override;

    void awake() override;

private:
    void init();

    eng::Ref<HeroMeshConteyner> _cont;
    eng::Ref<eng::SkinnedMeshRenderer> _body;
    eng::Ref<eng::MeshRenderer> _hatMat;
    eng::Ref<eng::MeshFilter> _hatFil;
    bool _init = false;
};
