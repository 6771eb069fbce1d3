#pragma once
// A timeline of tweens, intervals and callbacks. Tweens put into a sequence
// are driven by it (the tween system no longer steps them); killing the
// sequence stops all of them and no later callback runs. The timeline runs
// in linear time (items keep their own eases); callbacks fire going forward.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

class TweenSequence : public Tween {
public:
    TweenSequence() = default;

    // At the end of the timeline.
    TweenSequence& append(const TweenPtr& tween);
    // At the start time of the last appended or inserted item.
    TweenSequence& join(const TweenPtr& tween);
    TweenSequence& insert(float atTime, const TweenPtr& tween);
    TweenSequence& appendInterval(float seconds);
    TweenSequence& appendCallback(Callback cb);
    TweenSequence& insertCallback(float atTime, Callback cb);

    size_t itemCount() const { return items_.size(); }

protected:
    float loopDuration() const override { return duration_; }
    void render(float eased, float loopTime) override;
    void killed() override;

private:
    struct Item {
        float start = 0;
        TweenPtr tween;     // a tween item, or
        Callback callback;  // a callback item
    };
    bool accept(const TweenPtr& tween);
    float span(const Item& item) const;
    void rewindChildren();
    void move(float from, float to);
    void forward(float from, float to);
    void backward(float from, float to);

    std::vector<Item> items_;
    float duration_ = 0;
    float lastStart_ = 0;
    float rendered_ = -1;  // last rendered loop time; -1 before the first
    int renderedLoop_ = 0;
};

using SequencePtr = std::shared_ptr<TweenSequence>;

}  // namespace eng
