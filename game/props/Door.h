#pragma once
// A door (one or two wings) that swings open when a bandit or a civilian
// walks into its trigger and closes again `closeTimer` seconds later.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class Door : public eng::Component {
public:
    eng::Ref<eng::GameObject> leftDoor;
    eng::Ref<eng::GameObject> rightDoor;
    float rotateAngleL = 0;
    float rotateAngleR = 0;
    float doorOpenTime = 1;
    float closeTimer = 5;
    bool isOpen = false;
    float startLY = 0;
    float startRY = 0;

    void awake() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    void open();
    void close();
    eng::Task closeLater();
};
