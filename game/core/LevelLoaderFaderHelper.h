#pragma once
// On the fader's animated child: the animation events land here and are
// passed to the fader above.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LevelLoaderFader;

class LevelLoaderFaderHelper : public eng::Component {
public:
    eng::Ref<LevelLoaderFader> _loader;

    void canLoad();
    void fadeEnd();

    void awake() override;
};
