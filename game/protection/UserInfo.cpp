/*
 * Runs the start-up notices as timed sequences and button handlers, and keeps the boot held while
 * a first start needs the screen. awake decides by the stored kFirstPlayKey whether to take a
 * hold; start then runs either the first-start chain, which the handlers advance panel by panel,
 * or the short ShowUI path. Both paths meet in ToMainScene, whose sequence stores the flags, sets
 * StartLoad and gives back a hold if there is one.
 */
#include "game/protection/UserInfo.h"

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/core/LoadScene.h"
#include "game/protection/ProtectionSettings.h"

ENG_COMPONENT(UserInfo) {
    t.field("UserPanel", &UserInfo::UserPanel);
    t.field("jiankangImage", &UserInfo::jiankangImage);
    t.field("Permissions", &UserInfo::Permissions);
    t.field("privacyPanel", &UserInfo::privacyPanel);
    t.field("slider", &UserInfo::slider);
    t.field("sliderObj", &UserInfo::sliderObj);
    t.field("sliderText", &UserInfo::sliderText);
    t.field("shiming", &UserInfo::shiming);
    t.field("bg", &UserInfo::bg);
    t.field("btnAge", &UserInfo::btnAge);
    t.method("ShowUI", &UserInfo::ShowUI);
    t.method("shimingOk", &UserInfo::shimingOk);
    t.method("UserAccect", &UserInfo::UserAccect);
    t.method("permissionsOk", &UserInfo::permissionsOk);
    t.method("ToMainScene", &UserInfo::ToMainScene);
    t.method("OpenUrl", &UserInfo::OpenUrl);
    t.method("Quit", &UserInfo::Quit);
    t.method("HideAgeButtonEvent", &UserInfo::HideAgeButtonEvent);
    t.method("ShowAgeButton", &UserInfo::ShowAgeButton);
}

bool UserInfo::StartLoad = false;

void UserInfo::awake() {
    // A static outlives the component, so a second pass through this scene would otherwise begin
    // with the true left by the first.
    StartLoad = false;
    // The first start must not run past the agreement.
    if (eng::PlayerPrefs::getInt(kFirstPlayKey, 0) != 1) {
        ::LoadScene::hold();
        // Records that this object owes one release, paid at the end of toMainSceneSequence or
        // else in onDestroy.
        holding_ = true;
    }
}

void UserInfo::start() {
    if (holding_) startSequence(firstStartSequence());
    else ShowUI();
}

void UserInfo::onDestroy() {
    // If the object goes before its sequence is through, the hold must still be given back, or the
    // boot would keep waiting for it.
    if (holding_) ::LoadScene::release();
    holding_ = false;
}

void UserInfo::setShown(eng::GameObject* obj, bool shown) {
    // A reference left empty in the scene is skipped, so the sequences need no checks of their
    // own.
    if (obj) obj->setActive(shown);
}

void UserInfo::ShowUI() { startSequence(showUISequence()); }

eng::Task UserInfo::showUISequence() {
    eng::Debug::log("Userinfo ShowUI");
    co_await eng::WaitSeconds(1.0f);
    setShown(jiankangImage.get(), false);
    if (auto* sdk = OrvikSDKManager::Instance()) sdk->Login();
    setShown(UserPanel.get(), false);
    setShown(shiming.get(), false);
    setShown(bg.get(), false);
    ToMainScene();
}

// This sequence ends with the shiming panel on screen. From there each press moves one step:
// shimingOk, then UserAccect, then permissionsOk, which leads to ToMainScene.
eng::Task UserInfo::firstStartSequence() {
    eng::Debug::log("Userinfo first start");
    setShown(bg.get(), true);
    setShown(jiankangImage.get(), true);
    setShown(shiming.get(), false);
    setShown(UserPanel.get(), false);
    setShown(Permissions.get(), false);
    co_await eng::WaitSeconds(1.0f);
    setShown(jiankangImage.get(), false);
    setShown(shiming.get(), true);
}

void UserInfo::shimingOk() {
    setShown(shiming.get(), false);
    setShown(UserPanel.get(), true);
}

void UserInfo::UserAccect() {
    eng::Debug::log("Userinfo user agreement accepted");
    setShown(UserPanel.get(), false);
    setShown(Permissions.get(), true);
}

void UserInfo::permissionsOk() {
    if (auto* sdk = OrvikSDKManager::Instance()) sdk->Permissions();
    ToMainScene();
}

void UserInfo::ToMainScene() { startSequence(toMainSceneSequence()); }

eng::Task UserInfo::toMainSceneSequence() {
    eng::PlayerPrefs::setInt(kPermissionsKey, 1);
    setShown(UserPanel.get(), false);
    setShown(Permissions.get(), false);
    setShown(sliderObj.get(), false);
    co_await eng::WaitSeconds(2.0f);
    // Written only after the wait: a game closed within those two seconds still has no finished
    // first start, so the next run shows the notices again.
    eng::PlayerPrefs::setInt(kFirstPlayKey, 1);
    setShown(bg.get(), false);
    // Set before the release, so code that the release lets run already reads true.
    StartLoad = true;
    if (holding_) {
        // Cleared before releasing, so neither a second run of this sequence nor onDestroy
        // releases the same hold twice.
        holding_ = false;
        ::LoadScene::release();
    }
}

void UserInfo::OpenUrl() {
    const std::string& url = ProtectionSettings::get().userAgreementUrl;
    // The empty test comes first, so openUrl is not called without an address; a failed open
    // leaves just the log line.
    if (url.empty() || !eng::Platform::openUrl(url)) eng::Debug::log("Userinfo: no user agreement page to open");
}

void UserInfo::Quit() {
    eng::Debug::log("Userinfo: user agreement declined");
    eng::Platform::quit();
}

void UserInfo::LoadScene(const std::string& name) { async = eng::SceneManager::loadSceneAsync(name); }
