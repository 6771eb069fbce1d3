/*
 * Writes three colours into a property block and hands it to the renderer on the same object,
 * leaving the material itself alone. start finds the renderer and applies the colours once; after
 * changing a colour, call UpdateMaterial again.
 */
#include "game/actors/ChangeColor.h"

#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"

ENG_COMPONENT(ChangeColor) {
    t.field("_colorMainShaderName", &ChangeColor::_colorMainShaderName);
    t.field("_colorMain", &ChangeColor::_colorMain);
    t.field("_specColorShaderName", &ChangeColor::_specColorShaderName);
    t.field("_specColorMain", &ChangeColor::_specColorMain);
    t.field("_emissionColorShaderName", &ChangeColor::_emissionColorShaderName);
    t.field("_emissionColorMain", &ChangeColor::_emissionColorMain);
    t.method("UpdateMaterial", &ChangeColor::UpdateMaterial);
}

void ChangeColor::start() {
    _renderer = getComponent<eng::Renderer>();
    UpdateMaterial();
}

void ChangeColor::UpdateMaterial() {
    eng::Renderer* renderer = _renderer.get();
    // Before start, or without a renderer, the call does nothing.
    if (!renderer) return;
    props.clear();
    props.setColor(_colorMainShaderName, _colorMain);
    props.setColor(_specColorShaderName, _specColorMain);
    props.setColor(_emissionColorShaderName, _emissionColorMain);
    renderer->setPropertyBlock(props);
}
