#pragma once
// Owns the scene's navigation mesh (baked at scene load) and moves the
// enabled agents once per frame, in the order they were enabled.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/nav/NavMesh.h"

namespace eng {

class NavMeshAgent;
class NavMeshData;

class NavigationSystem : public System {
public:
    NavigationSystem();
    ~NavigationSystem() override;
    static NavigationSystem* current();

    int order() const override { return -50; }
    void update(float dt) override;
    void sceneLoaded(int sceneId) override;
    void reset() override;

    bool rebuild();
    NavMeshData* data() const { return data_.get(); }
    NavMeshBuildSettings settings;

    void add(NavMeshAgent& a);
    void remove(NavMeshAgent& a);

private:
    std::unique_ptr<NavMeshData> data_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<Ref<NavMeshAgent>> stepping_;  // the walk of update()
};

}  // namespace eng
