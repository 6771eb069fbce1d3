#include "game/dev/BotSight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/actors/BanditBase.h"
#include "game/actors/CivilBase.h"
#include "game/actors/Sniper.h"
#include "game/core/StaticFunction.h"
#include "game/dev/BotTargets.h"

namespace bot {

namespace {

// Hits this close to the eye belong to the rifle rig itself.
constexpr float kOwnRigRadius = 1.5f;
// Hero bullets pass through this layer; the bot's look does the same.
constexpr int kBulletIgnoredLayer = 30;

}  // namespace

eng::Vec3 BotSight::aimPoint(const BanditBase& bandit) { return BotTargets::aimPoint(bandit.gameObject()); }

void BotSight::observe(float now) {
    std::erase_if(tracks_, [](const Track& t) { return !t.target || !BotTargets::alive(*t.target); });
    BotTargets::findLiving(seen_);
    fresh_.clear();
    for (const BotTargets::Found& found : seen_) {
        eng::GameObject* b = found.target;
        auto it = std::find_if(tracks_.begin(), tracks_.end(), [b](const Track& t) { return t.target.get() == b; });
        if (it == tracks_.end()) {
            fresh_.push_back(found);
            continue;
        }
        eng::Vec3 p = BotTargets::aimPoint(*b);
        float dt = now - it->seenAt;
        if (dt > 1e-4f) {
            // Smoothed, so that a stumble of the animation does not swing the lead.
            eng::Vec3 v = (p - it->last) / dt;
            v.y = 0;
            it->velocity = glm::mix(it->velocity, v, 0.3f);
        }
        it->last = p;
        it->seenAt = now;
    }
    // Newcomers join in the level's order (which one wins a tie in pick()).
    if (fresh_.empty()) return;
    BotTargets::sortInLevelOrder(fresh_);
    for (const BotTargets::Found& found : fresh_) {
        eng::GameObject* b = found.target;
        if (find(*b)) continue;  // a second actor on the same object
        tracks_.push_back({eng::Ref<eng::GameObject>(b), BotTargets::aimPoint(*b), eng::Vec3(0), now, -1});
    }
}

const BotSight::Track* BotSight::find(const eng::GameObject& target) const {
    for (const Track& t : tracks_)
        if (t.target.get() == &target) return &t;
    return nullptr;
}

eng::GameObject* BotSight::pick(const eng::Vec3& eye, const eng::Vec3& view, float now) const {
    eng::GameObject* best = nullptr;
    float bestAngle = 1e9f;
    for (const Track& t : tracks_) {
        eng::GameObject* b = t.target.get();
        if (!b || !BotTargets::alive(*b) || t.skipUntil > now) continue;
        eng::Vec3 to = t.last - eye;
        float dist = glm::length(to);
        if (dist < 1e-3f) continue;
        eng::Vec3 dir = to / dist;
        if (lineOfFire(eye, dir, dist, &b->transform()) != LineOfFire::clear) continue;
        float angle = std::acos(std::clamp(glm::dot(dir, eng::math::safeNormalize(view)), -1.0f, 1.0f));
        // An enemy sniper hits whenever the rifle is up: he goes first, wherever he is.
        if (BotTargets::isSniper(*b)) angle -= 10.0f;
        // A rider still in his seat (his walking self is off) goes before the
        // bandits on foot: shot at the wheel, the car stops before it gets away.
        else if (auto* rider = b->getComponent<BanditBase>(); rider && !rider->enabled()) angle -= 5.0f;
        if (angle < bestAngle) {
            bestAngle = angle;
            best = b;
        }
    }
    return best;
}

eng::Vec3 BotSight::leadPoint(const eng::GameObject& target, const eng::Vec3& eye, float bulletSpeed,
                              float latency) const {
    const Track* t = find(target);
    eng::Vec3 p = t ? t->last : BotTargets::aimPoint(target);
    if (!t || bulletSpeed <= 0) return p;
    // Two passes are enough: the flight time hardly changes with the lead.
    eng::Vec3 lead = p;
    for (int i = 0; i < 2; ++i) lead = p + t->velocity * (latency + glm::length(lead - eye) / bulletSpeed);
    return lead;
}

LineOfFire BotSight::lineOfFire(const eng::Vec3& eye, const eng::Vec3& direction, float distance,
                                const eng::Component* target) const {
    std::vector<eng::RaycastHit> hits =
        eng::Physics::raycastAll(eye, direction, distance + 1.0f, ~(1 << kBulletIgnoredLayer));
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    bool firstPane = true;
    for (const eng::RaycastHit& hit : hits) {
        eng::GameObject* go = hit.gameObject();
        if (!go || hit.distance < kOwnRigRadius) continue;
        if (hit.collider && hit.collider->isTrigger) {
            // A rider seated in a car answers bullets through trigger colliders
            // (his walking self is switched off until he climbs out).
            BanditBase* rider = go->getComponentInParent<BanditBase>();
            if (!rider || rider->enabled()) continue;
            return rider->IsDead() ? LineOfFire::blocked : LineOfFire::clear;
        }
        // The bullet passes the first pane, barrels, traps and what it ignores.
        if (go->name().find("Glass") != std::string::npos && firstPane) {
            firstPane = false;
            continue;
        }
        if (const std::string& tag = go->tag(); tag == "explosiv" || tag == "traps") continue;
        if (StaticFunction::isSkippedShot(go->transform())) continue;
        // The congressman is fair game, whatever he looks like.
        if (CivilBase* c = go->getComponentInParent<CivilBase>(); c && !c->IsDead())
            return c->isCongressman() ? LineOfFire::clear : LineOfFire::civilian;
        if (BanditBase* b = go->getComponentInParent<BanditBase>()) {
            // The target or another living bandit are both fair; a body is in the way.
            return b->IsDead() ? LineOfFire::blocked : LineOfFire::clear;
        }
        return LineOfFire::blocked;
    }
    // Nothing solid on the way: the point is in the open (a moving part of the rig).
    return target ? LineOfFire::clear : LineOfFire::blocked;
}

void BotSight::skip(const eng::GameObject& target, float until) {
    for (Track& t : tracks_)
        if (t.target.get() == &target) t.skipUntil = until;
}

}  // namespace bot
