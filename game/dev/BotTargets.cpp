#include "game/dev/BotTargets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/actors/Sniper.h"

namespace bot {

namespace {

const CivilBase* congressmanOf(const eng::GameObject& go) {
    const CivilBase* c = go.getComponent<CivilBase>();
    return c && c->isCongressman() ? c : nullptr;
}

}  // namespace

std::vector<eng::GameObject*> BotTargets::living() {
    std::vector<eng::GameObject*> out;
    eng::GameObject* level = eng::GameObject::find("Level_objects");
    eng::GameObject* enemy = level ? level->findChild("enemy") : nullptr;
    if (!enemy) return out;
    for (BanditBase* b : enemy->getComponentsInChildren<BanditBase>())
        if (!b->IsDead() && b->gameObject().activeInHierarchy()) out.push_back(&b->gameObject());
    for (CivilBase* c : enemy->getComponentsInChildren<CivilBase>())
        if (c->isCongressman() && !c->IsDead() && c->gameObject().activeInHierarchy()) out.push_back(&c->gameObject());
    return out;
}

bool BotTargets::alive(const eng::GameObject& target) {
    if (const BanditBase* b = target.getComponent<BanditBase>()) return !b->IsDead();
    if (const CivilBase* c = congressmanOf(target)) return !c->IsDead();
    return false;
}

bool BotTargets::isCongressman(const eng::GameObject& target) { return congressmanOf(target) != nullptr; }

bool BotTargets::isSniper(const eng::GameObject& target) { return target.getComponent<Sniper>() != nullptr; }

eng::Vec3 BotTargets::aimPoint(const eng::GameObject& target) {
    for (const char* bone : {"root/hips/spine1/spine2", "root/hips/spine1", "root/hips"})
        if (eng::GameObject* b = target.findChild(bone)) return b->transform().position();
    return target.transform().position() + eng::Vec3(0, 1.3f, 0);
}

}  // namespace bot
