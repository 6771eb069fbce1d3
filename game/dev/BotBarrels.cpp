/*
 * Finds the explosive barrel whose blast takes the most bandits. For each live, unskipped barrel,
 * pick has victims grow the chain of blasts and gather who stands in it, then lets lineMeets trace
 * the bullet's way to the drum. The static methods judge the scene as it stands at the call; the
 * only state kept is the skip list, which skip fills and pick reads.
 */
#include "game/dev/BotBarrels.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/core/StaticFunction.h"
#include "game/props/Barrel_explosiv.h"

namespace bot {

namespace {

constexpr float kOwnRigRadius = 1.5f;
constexpr int kBulletIgnoredLayer = 30;
// Only part of a body needs to be in the blast; stay on the safe side of it.
constexpr float kBodyMargin = 0.3f;

bool live(const Barrel_explosiv& b) { return !b._start && !b.doNotInteract && b.gameObject().activeInHierarchy(); }

// A body is hit when its feet or a point 1.2 above them lies within a barrel's radius less the
// margin: a radius of 5 reaches 4.7.
template <class Who> bool inBlast(const Who& who, const std::vector<Barrel_explosiv*>& chain) {
    const eng::Vec3 feet = who.transform().position();
    for (const Barrel_explosiv* b : chain) {
        const eng::Vec3 c = b->transform().position();
        const float r = b->radiusExplosiv - kBodyMargin;
        if (glm::length(feet - c) < r || glm::length(feet + eng::Vec3(0, 1.2f, 0) - c) < r) return true;
    }
    return false;
}

}  // namespace

void BotBarrels::victims(const Barrel_explosiv& barrel, std::vector<BanditBase*>& bandits, int& civilians) {
    bandits.clear();
    civilians = 0;
    // The chain: every live barrel within the radius of one already in it.
    std::vector<Barrel_explosiv*> all = eng::findObjectsOfType<Barrel_explosiv>();
    // The first barrel goes in without the live test, so callers check it themselves. The list
    // grows while it is walked, which is why the loop uses an index: push_back may move the
    // storage. The find below keeps a barrel from entering twice, and so lets the loop end.
    std::vector<Barrel_explosiv*> chain{const_cast<Barrel_explosiv*>(&barrel)};
    for (size_t i = 0; i < chain.size(); ++i)
        for (Barrel_explosiv* other : all) {
            if (!live(*other) || std::find(chain.begin(), chain.end(), other) != chain.end()) continue;
            // The reach is that of the barrel already in the chain, so the link has a direction.
            // With radii 5 and 3 and 4 units between them, the first sets off the second but not
            // the other way round.
            if (glm::length(other->transform().position() - chain[i]->transform().position()) <= chain[i]->radiusExplosiv)
                chain.push_back(other);
        }
    for (BanditBase* b : eng::findObjectsOfType<BanditBase>())
        if (!b->IsDead() && inBlast(*b, chain)) bandits.push_back(b);
    for (CivilBase* c : eng::findObjectsOfType<CivilBase>())
        if (!c->IsDead() && inBlast(*c, chain)) ++civilians;
}

eng::Vec3 BotBarrels::aimPoint(const Barrel_explosiv& barrel) {
    // The middle of the drum.
    return barrel.transform().position() + barrel.transform().up() * 0.6f;
}

bool BotBarrels::lineMeets(const eng::Vec3& eye, const eng::Vec3& direction, const Barrel_explosiv& barrel) {
    // The ray runs one unit past the drum's middle, so a line slightly off the centre still gets
    // to the barrel.
    const float distance = glm::length(aimPoint(barrel) - eye) + 1.0f;
    std::vector<eng::RaycastHit> hits = eng::Physics::raycastAll(eye, direction, distance, ~(1 << kBulletIgnoredLayer));
    // The walk below stops at the first hit that decides, so the hits must come near to far.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    bool firstPane = true;
    for (const eng::RaycastHit& hit : hits) {
        eng::GameObject* go = hit.gameObject();
        if (!go || hit.distance < kOwnRigRadius) continue;
        eng::Transform* t = hit.transform.get();
        eng::GameObject* obj = t ? &t->gameObject() : go;
        if (obj->getComponentInParent<Barrel_explosiv>() == &barrel) return true;
        // A person in the line takes the bullet too; no civilian may.
        if (CivilBase* c = obj->getComponentInParent<CivilBase>(); c && !c->IsDead()) return false;
        if (StaticFunction::isSkippedShot(obj->transform())) continue;
        // One glass pane is let through; a second one goes on to the test below like any other
        // object.
        if (obj->name().find("Glass") != std::string::npos && firstPane) {
            firstPane = false;
            continue;
        }
        // An object not reported here lets the walk go on. Running out of hits without meeting the
        // barrel counts as no line.
        if (StaticFunction::isBreakAfterShot(obj->transform())) return false;
    }
    return false;
}

BotBarrels::Choice BotBarrels::pick(const eng::Vec3& eye, float now) const {
    Choice best;
    std::vector<BanditBase*> taken;
    for (Barrel_explosiv* b : eng::findObjectsOfType<Barrel_explosiv>()) {
        if (!live(*b) || !b->reactOnStraightHit) continue;
        auto skippedNow = std::any_of(skipped_.begin(), skipped_.end(),
                                      [&](const Skipped& s) { return s.barrel.get() == b && s.until > now; });
        if (skippedNow) continue;
        int civilians = 0;
        victims(*b, taken, civilians);
        // The counts are compared before the ray is cast, which spares the cast for barrels that
        // cannot win. The test is strict, so with counts 2, 3 and 3 and clear lines the first 3 is
        // kept. At least two bandits are in the list from here on, so front() below is valid.
        if (civilians > 0 || int(taken.size()) < kWorthBandits || int(taken.size()) <= best.bandits) continue;
        const eng::Vec3 to = aimPoint(*b) - eye;
        if (!lineMeets(eye, eng::math::safeNormalize(to), *b)) continue;
        best = {b, taken.front(), int(taken.size())};
    }
    return best;
}

void BotBarrels::skip(const Barrel_explosiv& barrel, float until) {
    // Entries whose barrel is gone are dropped here. Expired ones stay but no longer match in
    // pick, and a barrel listed twice is skipped until the later time.
    std::erase_if(skipped_, [](const Skipped& s) { return !s.barrel; });
    skipped_.push_back({eng::Ref<Barrel_explosiv>(const_cast<Barrel_explosiv*>(&barrel)), until});
}

}  // namespace bot
