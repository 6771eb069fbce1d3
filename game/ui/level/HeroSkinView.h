#pragma once
// A hero model the windows dress in a skin to show it off (HeroMeshSwicher
// implements it): the skin-box window shows the skin just won.
class HeroSkinView {
public:
    virtual ~HeroSkinView() = default;

    // Skin numbers outside the lists are refused with a log line.
    virtual void swich(int currID) = 0;
};
