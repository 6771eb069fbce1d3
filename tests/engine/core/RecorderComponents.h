/*
 * Gives tests a component whose lifecycle callbacks can be compared as an ordered list of text
 * lines. Each line joins the callback's name and the label, so several recorders can share one
 * journal and still be told apart.
 */
#pragma once
// Components that write what happens to them into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace test {

std::vector<std::string>& journal();

class Recorder : public eng::Component {
public:
    std::string label = "r";
    eng::Ref<eng::GameObject> buddy;
    void awake() override { journal().push_back("awake " + label); }
    void onEnable() override { journal().push_back("enable " + label); }
    void start() override { journal().push_back("start " + label); }
    // Only the first update is written, so the journal stays the same however many frames run; the
    // repeats are counted in updates instead.
    void update() override {
        if (!updated_) journal().push_back("first-update " + label);
        updated_ = true;
        ++updates;
    }
    void fixedUpdate() override { ++fixedUpdates; }
    void onDisable() override { journal().push_back("disable " + label); }
    void onDestroy() override { journal().push_back("destroy " + label); }
    int updates = 0;
    int fixedUpdates = 0;

private:
    bool updated_ = false;
};

}  // namespace test
