#pragma once
// Plays a TMPTweenSet on a label, character by character: on enable (optionally after a delay)
// or when a designer event calls PlayDefaultSet. OnAnimEnd runs when the whole sequence ends.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/tween/Tween.h"
#include "game/effects/CharTweener.h"

#include <memory>

namespace engine::ui {
class Text;
}

namespace game {

class TMPTweenSet;

class TMPAnim : public engine::Component {
public:
    const char* TypeName() const override { return "TMPAnim"; }
    static void RegisterType();

    /// Starts `set` (finishing a running sequence first when `completeCurrent`); the returned
    /// sequence is empty without a set or a label.
    engine::Sequence PlaySet(std::shared_ptr<TMPTweenSet> set, bool completeCurrent);
    engine::Sequence PlayDefaultSet(bool completeCurrent) { return PlaySet(TweenSet, completeCurrent); }
    const game::CharTweener& GetCharTweener() const { return _charTweener; }
    const engine::Sequence& CurrentSequence() const { return _currentSeq; }

    // Designer fields
    engine::Ref<engine::ui::Text> Text;  ///< the label (this object's own when unset)
    std::shared_ptr<TMPTweenSet> TweenSet;
    bool AutoPlayOnEnable = true;
    float AutoPlayDelay = 0.0f;
    int LoopsCount = 0;  ///< 0 plays once, -1 forever
    engine::SceneEvent<> OnAnimEnd;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void PlayDefault() { PlayDefaultSet(true); }

    game::CharTweener _charTweener;
    engine::Sequence _currentSeq;
};

}  // namespace game
