#include "engine/nav/NavMeshAgent.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationSystem.h"

namespace eng {

namespace {
constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 16;
constexpr float kMoved = 1.0e-4f;  // a transform further than this from where we left it was moved by hand
}  // namespace

struct AgentState {
    dtPathCorridor corridor;
    bool onMesh = false;
    bool hasPath = false;
    Vec3 destination{0};
    Vec3 velocity{0};
    Vec3 lastTransformPos{0};
    std::vector<Vec3> corners;
    float remaining = 0;
};

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<AgentState>()) { state_->corridor.init(kMaxPath); }

NavMeshAgent::~NavMeshAgent() {
    if (NavigationSystem* s = NavigationSystem::current()) s->remove(*this);
}

static NavMeshData* navData() {
    NavigationSystem* s = NavigationSystem::current();
    return s ? s->data() : nullptr;
}

void NavMeshAgent::onEnable() {
    NavigationSystem* s = NavigationSystem::current();
    if (!s) return;
    s->add(*this);
    meshChanged(s->data());
}

void NavMeshAgent::onDisable() {
    if (NavigationSystem* s = NavigationSystem::current()) s->remove(*this);
    resetPath();
    state_->velocity = Vec3(0);
    state_->onMesh = false;
}

void NavMeshAgent::onDestroy() { onDisable(); }

void NavMeshAgent::meshChanged(NavMeshData* nav) {
    AgentState& st = *state_;
    st.onMesh = false;
    st.hasPath = false;
    st.corners.clear();
    st.remaining = 0;
    if (nav) place(transform().position() - Vec3(0, baseOffset, 0), *nav, height);
}

bool NavMeshAgent::place(const Vec3& position, NavMeshData& nav, float searchUp) {
    AgentState& st = *state_;
    float ext[3] = {std::max(radius * 2, 1.0f), std::max(searchUp, 1.0f), std::max(radius * 2, 1.0f)};
    dtPolyRef ref = 0;
    float p[3];
    st.onMesh = dtStatusSucceed(nav.query().findNearestPoly(&position.x, ext, &nav.filter(), &ref, p)) && ref;
    st.lastTransformPos = transform().position();
    if (st.onMesh) st.corridor.reset(ref, p);
    return st.onMesh;
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    AgentState& st = *state_;
    NavMeshData* nav = navData();
    if (!nav || (!st.onMesh && !place(transform().position() - Vec3(0, baseOffset, 0), *nav, height))) {
        Debug::log("NavMeshAgent on '" + gameObject().name() + "': setDestination needs an active agent on a navigation mesh");
        return false;
    }
    st.destination = target;
    return plan(*nav);
}

bool NavMeshAgent::plan(NavMeshData& nav) {
    AgentState& st = *state_;
    float ext[3] = {std::max(radius * 4, 2.0f), std::max(height * 2, 4.0f), std::max(radius * 4, 2.0f)};
    dtPolyRef endRef = 0;
    float end[3];
    if (dtStatusFailed(nav.query().findNearestPoly(&st.destination.x, ext, &nav.filter(), &endRef, end)) || !endRef) {
        st.hasPath = false;
        return false;
    }
    dtPolyRef polys[kMaxPath];
    int n = 0;
    dtStatus status = nav.query().findPath(st.corridor.getFirstPoly(), endRef, st.corridor.getPos(), end,
                                           &nav.filter(), polys, &n, kMaxPath);
    if (dtStatusFailed(status) || n == 0) {
        st.hasPath = false;
        return false;
    }
    // Unreachable: head for the nearest reachable point instead.
    if (polys[n - 1] != endRef) nav.query().closestPointOnPoly(polys[n - 1], end, end, nullptr);
    st.corridor.setCorridor(end, polys, n);
    st.destination = Vec3(end[0], end[1], end[2]);
    st.hasPath = true;
    refreshCorners(nav);
    return true;
}

void NavMeshAgent::refreshCorners(NavMeshData& nav) {
    AgentState& st = *state_;
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = st.corridor.findCorners(verts, flags, refs, kMaxCorners, &nav.query(), &nav.filter());
    st.corners.clear();
    const float* p = st.corridor.getPos();
    Vec3 last(p[0], p[1], p[2]);
    float total = 0;
    for (int i = 0; i < n; ++i) {
        Vec3 c(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
        total += glm::length(c - last);
        st.corners.push_back(c);
        last = c;
    }
    bool reachesEnd = n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END);
    if (!reachesEnd) {
        const float* t = st.corridor.getTarget();
        total += glm::length(Vec3(t[0], t[1], t[2]) - last);
    }
    st.remaining = total;
}

void NavMeshAgent::resetPath() {
    AgentState& st = *state_;
    st.hasPath = false;
    st.corners.clear();
    st.remaining = 0;
    if (st.onMesh) st.corridor.reset(st.corridor.getFirstPoly(), st.corridor.getPos());
}

Vec3 NavMeshAgent::destination() const { return state_->destination; }
bool NavMeshAgent::hasPath() const { return state_->hasPath; }
float NavMeshAgent::remainingDistance() const { return state_->hasPath ? state_->remaining : 0.0f; }
Vec3 NavMeshAgent::velocity() const { return state_->velocity; }
void NavMeshAgent::setVelocity(const Vec3& v) { state_->velocity = v; }
bool NavMeshAgent::isOnNavMesh() const { return state_->onMesh && navData(); }

Vec3 NavMeshAgent::steeringTarget() const {
    if (state_->hasPath && !state_->corners.empty()) return state_->corners.front();
    return transform().position() - Vec3(0, baseOffset, 0);
}

bool NavMeshAgent::warp(const Vec3& position) {
    NavMeshData* nav = navData();
    if (!nav || !place(position, *nav, height)) return false;
    resetPath();
    state_->velocity = Vec3(0);
    const float* p = state_->corridor.getPos();
    transform().setPosition(Vec3(p[0], p[1] + baseOffset, p[2]));
    state_->lastTransformPos = transform().position();
    return true;
}

void NavMeshAgent::step(float dt, NavMeshData& nav) {
    AgentState& st = *state_;
    Vec3 here = transform().position();
    if (!st.onMesh || glm::length(here - st.lastTransformPos) > kMoved) {
        bool hadPath = st.hasPath;
        if (!place(here - Vec3(0, baseOffset, 0), nav, height)) return;
        if (hadPath) plan(nav);
    }
    const float* p = st.corridor.getPos();
    Vec3 pos(p[0], p[1], p[2]);

    Vec3 desired(0);
    if (st.hasPath) {
        refreshCorners(nav);
        if (!isStopped && st.remaining > stoppingDistance) {
            Vec3 to = (st.corners.empty() ? st.destination : st.corners.front()) - pos;
            to.y = 0;
            float len = glm::length(to);
            float want = speed;
            float left = st.remaining - stoppingDistance;
            if (autoBraking) want = std::min(want, std::sqrt(2 * std::max(acceleration, 0.01f) * left));
            want = std::min(want, left / dt);  // never step past the end
            if (len > 1e-6f) desired = to / len * want;
        }
    }
    st.velocity = math::moveTowards(st.velocity, desired, std::max(acceleration, 0.0f) * dt);
    if (glm::dot(st.velocity, st.velocity) < 1e-12f) return;

    Vec3 next = pos + st.velocity * dt;
    st.corridor.movePosition(&next.x, &nav.query(), &nav.filter());
    if (st.hasPath) refreshCorners(nav);
    writeTransform(dt);
}

void NavMeshAgent::writeTransform(float dt) {
    AgentState& st = *state_;
    const float* p = st.corridor.getPos();
    if (updatePosition) transform().setPosition(Vec3(p[0], p[1] + baseOffset, p[2]));
    Vec3 flat(st.velocity.x, 0, st.velocity.z);
    if (updateRotation && glm::length(flat) > 0.1f) {
        Quat want = math::lookRotation(glm::normalize(flat));
        transform().setRotation(math::rotateTowards(transform().rotation(), want, angularSpeed * dt));
    }
    st.lastTransformPos = transform().position();
}

}  // namespace eng
