#pragma once
// The start-up notices. On the very first start: the health-gaming advice,
// the real-name notice, the user agreement (accept, read it on the web, or
// quit) and the permission notice; the boot waits until they are through.
// On later starts only the health-gaming advice shows for a second while the
// SDK logs the player in. "FirstPlay" and "Permissions" remember the steps.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class AsyncOperation;
class Slider;
class Text;
}  // namespace eng

class UserInfo : public eng::Component {
public:
    static constexpr const char* kFirstPlayKey = "FirstPlay";
    static constexpr const char* kPermissionsKey = "Permissions";
    // The boot may go on: set once the notices no longer need the screen.
    static bool StartLoad;

    eng::Ref<eng::GameObject> UserPanel;
    eng::Ref<eng::GameObject> jiankangImage;
    eng::Ref<eng::GameObject> Permissions;
    eng::Ref<eng::GameObject> privacyPanel;
    eng::Ref<eng::Slider> slider;
    eng::Ref<eng::GameObject> sliderObj;
    eng::Ref<eng::Text> sliderText;
    eng::Ref<eng::GameObject> shiming;
    eng::Ref<eng::GameObject> bg;
    eng::Ref<eng::GameObject> btnAge;
    std::shared_ptr<eng::AsyncOperation> async;
    float curentNum = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ShowUI();
    // Button handlers of the first start.
    void shimingOk();
    void UserAccect();
    void permissionsOk();
    void ToMainScene();
    void OpenUrl();
    void Quit();
    void LoadScene(const std::string& name);
    void HideAgeButtonEvent() {}
    void ShowAgeButton() {}

private:
    eng::Task showUISequence();
    eng::Task firstStartSequence();
    eng::Task toMainSceneSequence();
    void setShown(eng::GameObject* obj, bool shown);

    bool holding_ = false;
};
