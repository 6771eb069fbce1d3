/*
 * Walks an object over the navigation mesh. A destination becomes a polygon corridor, the
 * corridor's next corner gives the wanted velocity, and step() eases the real velocity towards it,
 * slides the corridor position along the surface and writes the transform. The corridor position
 * is the foot point, and the transform sits baseOffset above it. The corridor can be used only
 * after place() has found a polygon, so placing comes before planning.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavCorridor.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationSystem.h"

namespace eng {

namespace {
constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 16;
constexpr float kMoved = 1.0e-4f;  // a transform further than this from where we left it was moved by hand
}  // namespace

// What an agent keeps between steps. The corridor counts only while onMesh is set, and corners and
// remaining only while hasPath is. polys and found are working lists, kept so their memory is
// reused.
struct AgentState {
    NavCorridor corridor{kMaxPath};
    std::vector<NavPoly> polys;
    std::vector<NavCorner> found;
    bool onMesh = false;
    bool hasPath = false;
    Vec3 destination{0};
    Vec3 velocity{0};
    // Where the transform stood when the agent last placed itself or wrote it; step() compares
    // against this.
    Vec3 lastTransformPos{0};
    std::vector<Vec3> corners;
    float remaining = 0;
    // corners and remaining answer the corridor as it is: nothing moved it since they were found.
    bool cornersFresh = false;
};

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<AgentState>()) {}

NavMeshAgent::~NavMeshAgent() {
    if (NavigationSystem* s = NavigationSystem::current()) s->remove(*this);
}

static NavMeshData* navData() {
    NavigationSystem* s = NavigationSystem::current();
    return s ? s->data() : nullptr;
}

// The agent registers even when there is no mesh yet. It then stays off the mesh until a later
// meshChanged, setDestination, warp or step places it.
void NavMeshAgent::onEnable() {
    NavigationSystem* s = NavigationSystem::current();
    if (!s) return;
    s->add(*this);
    meshChanged(s->data());
}

void NavMeshAgent::onDisable() {
    if (NavigationSystem* s = NavigationSystem::current()) s->remove(*this);
    // Must come before onMesh is cleared, because resetPath collapses the corridor only while the
    // agent is on the mesh.
    resetPath();
    state_->velocity = Vec3(0);
    state_->onMesh = false;
}

void NavMeshAgent::onDestroy() { onDisable(); }

// Polygon references belong to the mesh they came from, so the path is dropped, not replanned. The
// agent stands still until setDestination is called again.
void NavMeshAgent::meshChanged(NavMeshData* nav) {
    AgentState& st = *state_;
    st.onMesh = false;
    st.hasPath = false;
    st.corners.clear();
    st.remaining = 0;
    if (nav) place(transform().position() - Vec3(0, baseOffset, 0), *nav, height);
}

// Takes a foot point, without baseOffset, and leaves the transform alone. On success the corridor
// shrinks to one polygon with nowhere to go, but hasPath is untouched, so the caller must replan
// or call resetPath.
bool NavMeshAgent::place(const Vec3& position, NavMeshData& nav, float searchUp) {
    AgentState& st = *state_;
    Vec3 ext(std::max(radius * 2, 1.0f), std::max(searchUp, 1.0f), std::max(radius * 2, 1.0f));
    Vec3 p;
    NavPoly ref = nav.nearestPoly(position, ext, &p);
    st.onMesh = ref != 0;
    st.lastTransformPos = transform().position();
    if (st.onMesh) st.corridor.reset(ref, p);
    st.cornersFresh = false;
    return st.onMesh;
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    AgentState& st = *state_;
    NavMeshData* nav = navData();
    if (!nav || (!st.onMesh && !place(transform().position() - Vec3(0, baseOffset, 0), *nav, height))) {
        Debug::log("NavMeshAgent on '" + gameObject().name() + "': setDestination needs an active agent on a navigation mesh");
        return false;
    }
    // plan() replaces this with the point on the mesh it really heads for; if planning fails, the
    // raw target stays.
    st.destination = target;
    return plan(*nav);
}

bool NavMeshAgent::plan(NavMeshData& nav) {
    AgentState& st = *state_;
    // Wider than the box in place(): radius 0.5 and height 2 give (2, 4, 2) here against (1, 2, 1)
    // there, so a target may lie further off the mesh than the agent.
    Vec3 ext(std::max(radius * 4, 2.0f), std::max(height * 2, 4.0f), std::max(radius * 4, 2.0f));
    Vec3 end;
    NavPoly endRef = nav.nearestPoly(st.destination, ext, &end);
    bool partial = false;
    if (!endRef || !nav.findPath(st.corridor.firstPoly(), endRef, st.corridor.pos(), end, st.polys, partial, kMaxPath)) {
        st.hasPath = false;
        return false;
    }
    // Unreachable: head for the nearest reachable point instead.
    if (st.polys.back() != endRef) end = nav.closestPointOnPoly(st.polys.back(), end);
    st.corridor.setCorridor(end, st.polys);
    st.destination = end;
    st.hasPath = true;
    refreshCorners(nav);
    return true;
}

// Sums the legs from the agent through the corners: from (0, 0, 0) by (3, 0, 0) to (3, 0, 4) gives
// 3 + 4 = 7.
void NavMeshAgent::refreshCorners(NavMeshData& nav) {
    AgentState& st = *state_;
    st.corridor.findCorners(nav, st.found, kMaxCorners);
    st.corners.clear();
    Vec3 last = st.corridor.pos();
    float total = 0;
    for (const NavCorner& c : st.found) {
        total += glm::length(c.pos - last);
        st.corners.push_back(c.pos);
        last = c.pos;
    }
    bool reachesEnd = !st.found.empty() && st.found.back().end;
    // When the corner list stops short of the end or is empty, the rest counts as a straight line,
    // so the distance may come out too small but never leaves the last part out.
    if (!reachesEnd) total += glm::length(st.corridor.target() - last);
    st.remaining = total;
    st.cornersFresh = true;
}

void NavMeshAgent::resetPath() {
    AgentState& st = *state_;
    st.hasPath = false;
    st.corners.clear();
    st.remaining = 0;
    st.cornersFresh = false;
    if (st.onMesh) st.corridor.reset(st.corridor.firstPoly(), st.corridor.pos());
}

Vec3 NavMeshAgent::destination() const { return state_->destination; }
bool NavMeshAgent::hasPath() const { return state_->hasPath; }
float NavMeshAgent::remainingDistance() const { return state_->hasPath ? state_->remaining : 0.0f; }
Vec3 NavMeshAgent::velocity() const { return state_->velocity; }
void NavMeshAgent::setVelocity(const Vec3& v) { state_->velocity = v; }
bool NavMeshAgent::isOnNavMesh() const { return state_->onMesh && navData(); }

Vec3 NavMeshAgent::steeringTarget() const {
    // Without a path the answer is the agent's own foot point, which gives no direction to steer.
    if (state_->hasPath && !state_->corners.empty()) return state_->corners.front();
    return transform().position() - Vec3(0, baseOffset, 0);
}

bool NavMeshAgent::warp(const Vec3& position) {
    NavMeshData* nav = navData();
    if (!nav || !place(position, *nav, height)) return false;
    // place() leaves hasPath set, so the old path has to be dropped here.
    resetPath();
    state_->velocity = Vec3(0);
    const Vec3& p = state_->corridor.pos();
    transform().setPosition(Vec3(p.x, p.y + baseOffset, p.z));
    // place() noted the position before the jump; without this the next step would take the warp
    // for a move by hand.
    state_->lastTransformPos = transform().position();
    return true;
}

void NavMeshAgent::step(float dt, NavMeshData& nav) {
    AgentState& st = *state_;
    Vec3 here = transform().position();
    if (!st.onMesh || glm::length(here - st.lastTransformPos) > kMoved) {
        // place() collapses the corridor, so a path in hand is planned again from the new spot to
        // the stored destination.
        bool hadPath = st.hasPath;
        if (!place(here - Vec3(0, baseOffset, 0), nav, height)) return;
        if (hadPath) plan(nav);
    }
    const Vec3 pos = st.corridor.pos();

    Vec3 desired(0);
    if (st.hasPath) {
        // The last frame's step left them fresh unless something moved the corridor since.
        if (!st.cornersFresh) refreshCorners(nav);
        if (!isStopped && st.remaining > stoppingDistance) {
            Vec3 to = (st.corners.empty() ? st.destination : st.corners.front()) - pos;
            to.y = 0;
            float len = glm::length(to);
            float want = speed;
            float left = st.remaining - stoppingDistance;
            // The speed from which steady braking stops in the distance left: acceleration 8 with
            // 1 to go allows sqrt(16) = 4. The floor of 0.01 keeps the agent creeping when
            // acceleration is zero.
            if (autoBraking) want = std::min(want, std::sqrt(2 * std::max(acceleration, 0.01f) * left));
            want = std::min(want, left / dt);  // never step past the end
            // A corner straight above or below has no flat direction; desired then stays zero and
            // the division is skipped.
            if (len > 1e-6f) desired = to / len * want;
        }
    }
    // Also slows the agent when it is stopped or has no path, so it coasts to rest: acceleration 8
    // at 60 frames a second changes velocity by at most 0.13 a step.
    st.velocity = math::moveTowards(st.velocity, desired, std::max(acceleration, 0.0f) * dt);
    if (glm::dot(st.velocity, st.velocity) < 1e-12f) return;

    Vec3 next = pos + st.velocity * dt;
    // The mesh may slide the move along an edge, so the place reached can differ from next. A
    // refused move leaves the corridor where it was.
    st.corridor.movePosition(nav, next);
    st.cornersFresh = false;
    if (st.hasPath) refreshCorners(nav);
    writeTransform(dt);
}

void NavMeshAgent::writeTransform(float dt) {
    AgentState& st = *state_;
    const Vec3& p = st.corridor.pos();
    if (updatePosition) transform().setPosition(Vec3(p.x, p.y + baseOffset, p.z));
    Vec3 flat(st.velocity.x, 0, st.velocity.z);
    // Below this speed the heading is mostly noise, and a zero vector cannot be normalized.
    if (updateRotation && glm::length(flat) > 0.1f) {
        Quat want = math::lookRotation(glm::normalize(flat));
        transform().setRotation(math::rotateTowards(transform().rotation(), want, angularSpeed * dt));
    }
    // Read back from the transform, so rounding, or updatePosition being off, does not look like a
    // move by hand.
    st.lastTransformPos = transform().position();
}

}  // namespace eng
