/*
 * Puts one skin from a HeroMeshConteyner on the hero's body and hat. The container and the
 * renderers are looked up once, in awake or on the first swich, whichever comes first, and kept as
 * references. A swich checks the index against all four lists before it changes anything, so a bad
 * index leaves the old skin whole.
 */
#include "game/player/HeroMeshSwicher.h"

#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/HeroMeshConteyner.h"

ENG_COMPONENT(HeroMeshSwicher) {
    t.field("data", &HeroMeshSwicher::data);
    t.method("swich", &HeroMeshSwicher::swich);
}

void HeroMeshSwicher::awake() {
    if (!_init) init();
}

void HeroMeshSwicher::init() {
    _init = true;
    if (eng::GameObject* d = data.get()) _cont = d->getComponent<HeroMeshConteyner>();
    if (eng::GameObject* body = eng::Content::child(gameObject(), "body"))
        _body = eng::Content::component<eng::SkinnedMeshRenderer>(*body, "SkinnedMeshRenderer");
    // The hat is optional: without one both references stay empty and swich dresses the body
    // alone.
    if (eng::GameObject* hat = eng::Content::child(gameObject(), "root/hips/spine1/spine2/chest/neck/head/hat", eng::Content::optional)) {
        _hatMat = hat->getComponent<eng::MeshRenderer>();
        _hatFil = hat->getComponent<eng::MeshFilter>();
    }
}

void HeroMeshSwicher::swich(int currID) {
    if (!_init) init();
    HeroMeshConteyner* cont = _cont.get();
    if (!cont) {
        eng::Debug::logError("HeroMeshSwicher: '" + gameObject().name() + "' has no skin container");
        return;
    }
    const size_t i = size_t(currID);
    // The sign is tested on currID because a negative value turns into a huge size_t. Each list is
    // checked since their lengths may differ: with three bodies and two hats, skin 2 is refused.
    if (currID < 0 || i >= cont->BodyconteynerMesh.size() || i >= cont->BodyconteynerMaterial.size() ||
        i >= cont->HatConteynerMesh.size() || i >= cont->HatConteynerMaterial.size()) {
        eng::Debug::logError("HeroMeshSwicher: no skin " + std::to_string(currID));
        return;
    }
    if (eng::SkinnedMeshRenderer* body = _body.get()) {
        body->mesh = cont->BodyconteynerMesh[i];
        body->setSharedMaterial(cont->BodyconteynerMaterial[i]);
    }
    if (eng::MeshRenderer* hat = _hatMat.get()) hat->setSharedMaterial(cont->HatConteynerMaterial[i]);
    if (eng::MeshFilter* filter = _hatFil.get()) filter->mesh = cont->HatConteynerMesh[i];
}
