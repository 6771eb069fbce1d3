/*
 * Puts the meshes and materials of one look onto the car's named parts. getRandom draws an entry
 * of _allBody, keeps its mesh set in _cont and has swichMesh apply it; swichExplosiv then takes
 * the burnt set from the object that carries _cont, so a look must have been drawn before a burnt
 * one can be found. Once _explosiv is set, getRandom draws no more.
 */
#include "game/vehicles/CarSwicherCity.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/TwistObject.h"
#include "game/vehicles/CarConteinerMeshCity.h"
#include "game/vehicles/CarConteinerMeshCityExplosiv.h"

ENG_COMPONENT(CarSwicherCity) {
    t.field("_allBody", &CarSwicherCity::_allBody);
    t.method("getRandom", &CarSwicherCity::getRandom);
    t.method("swichMesh", &CarSwicherCity::swichMesh);
}

namespace {

// The order matches wheele_1 to wheele_4 of the mesh sets and puts the right side first, unlike
// CarTools::kWheels.
const char* const kWheels[4] = {"wheel_FR", "wheel_FL", "wheel_RR", "wheel_RL"};

// Back doors are the only parts a car may lack.
void setMesh(eng::GameObject& car, const char* part, const std::shared_ptr<eng::Mesh>& mesh,
             const std::shared_ptr<eng::Material>& mat) {
    const std::string name = part;
    eng::GameObject* go = name == "door_LB" || name == "door_RB" ? eng::Content::child(car, name, eng::Content::optional)
                                                                  : eng::Content::child(car, name);
    if (!go) return;
    // A null mesh or material leaves that half of the part as it is; swichMesh relies on this to
    // keep the wheels' own material.
    if (mesh) {
        if (auto* r = go->getComponent<eng::MeshRenderer>()) r->mesh = mesh;
        if (auto* f = go->getComponent<eng::MeshFilter>()) f->mesh = mesh;
    }
    if (mat)
        if (auto* r = go->getComponent<eng::MeshRenderer>()) r->setSharedMaterial(mat);
}

}  // namespace

void CarSwicherCity::start() {
    if (_started) return;
    _started = true;
    getRandom();
}

void CarSwicherCity::getRandom() {
    // Set here too, so that a call arriving before start is not followed by a second draw.
    _started = true;
    if (_explosiv) return;
    _break = 10;
    if (_allBody.empty()) return;
    const int n = int(_allBody.size());
    // A different look from the last, unless ten draws in a row say otherwise.
    do {
        // _LastInner begins at 0, so the first draw already avoids entry 0. With a single look
        // every draw repeats it, and _break running from 10 to 0 is what ends the loop.
        _inner = std::clamp(eng::Random::range(0, n), 0, n - 1);
        --_break;
    } while (_inner == _LastInner && _break > 0);
    _LastInner = _inner;
    eng::GameObject* set = _allBody[size_t(_inner)].get();
    _cont = set ? set->getComponent<CarConteinerMeshCity>() : nullptr;
    swichMesh();
}

void CarSwicherCity::swichMesh() {
    if (_allBody.empty()) return;
    CarConteinerMeshCity* c = _cont.get();
    if (!c) return;
    eng::GameObject& car = gameObject();
    setMesh(car, "body", c->body, c->mat);
    setMesh(car, "door_L", c->doorLeft, c->mat);
    setMesh(car, "door_R", c->doorRight, c->mat);
    setMesh(car, "door_LB", c->doorLeftBack, c->mat);
    setMesh(car, "door_RB", c->doorRightBack, c->mat);
    setMesh(car, kWheels[0], c->wheele_1, nullptr);
    setMesh(car, kWheels[1], c->wheele_2, nullptr);
    setMesh(car, kWheels[2], c->wheele_3, nullptr);
    setMesh(car, kWheels[3], c->wheele_4, nullptr);
}

void CarSwicherCity::swichExplosiv(bool _twist) {
    // Set before the early return, so a car without a burnt set keeps its present look for good.
    _explosiv = true;
    CarConteinerMeshCity* c = _cont.get();
    _contExp = c ? c->getComponent<CarConteinerMeshCityExplosiv>() : nullptr;
    CarConteinerMeshCityExplosiv* e = _contExp.get();
    if (!e) return;
    eng::GameObject& car = gameObject();
    setMesh(car, "body", e->body, e->mat);
    setMesh(car, "door_L", e->doorLeft, e->mat);
    setMesh(car, "door_R", e->doorRight, e->mat);
    setMesh(car, "door_LB", e->doorLeftBack, e->mat);
    setMesh(car, "door_RB", e->doorRightBack, e->mat);
    setMesh(car, kWheels[0], e->wheele_1, e->mat);
    setMesh(car, kWheels[1], e->wheele_2, e->mat);
    setMesh(car, kWheels[2], e->wheele_3, e->mat);
    setMesh(car, kWheels[3], e->wheele_4, e->mat);
    if (_twist)
        for (const char* w : kWheels)
            if (eng::GameObject* wheel = eng::Content::child(car, w))
                if (auto* spin = wheel->getComponent<TwistObject>()) spin->setEnabled(false);
}
