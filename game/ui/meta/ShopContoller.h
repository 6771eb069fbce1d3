#pragma once
// The level-skin shop's actions: preview a skin, select an owned one, take
// one unlocked elsewhere (after a rewarded ad), and dress the level hero.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class GameControll;
class HeroMeshSwicher;

class ShopContoller : public eng::Component {
public:
    static eng::Ref<ShopContoller> shopController;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void switchPersOnlyUI(int id);
    void setCurrPersSkin(int id);
    void switchPers();
    void setNewBuyPersSkin(int id);
    void closeShop();

private:
    void bindSwitchers();
    eng::GameObject* previewCamera() const;

    eng::Ref<GameControll> _gc;
    eng::Ref<HeroMeshSwicher> _swicherPers;
    eng::Ref<HeroMeshSwicher> _swicherPersUI;
};
