#pragma once
// Queries on the scene's navigation mesh, built when a scene has loaded
// from the objects marked with NavMeshSurfaceSource.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct NavMeshHit {
    Vec3 position{0};
    float distance = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

// What the mesh is baked for: one kind of agent, like the level's characters.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;      // highest step
    float agentSlope = 45.0f;     // steepest walkable slope, degrees
    float cellSize = 0.2f;        // grows on big scenes to keep the bake bounded
    float cellHeight = 0.1f;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // The nearest point of the mesh within maxDistance of source.
    static bool samplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    // Corners of the shortest path; false when no path starts and ends near the mesh.
    static bool calculatePath(const Vec3& source, const Vec3& target, int areaMask, NavMeshPath& path);

    // Bakes again from the current scene (scene loads do it by themselves).
    static bool rebuild();
    static bool isBuilt();
    static NavMeshBuildSettings buildSettings();
    static void setBuildSettings(const NavMeshBuildSettings& s);
};

}  // namespace eng
