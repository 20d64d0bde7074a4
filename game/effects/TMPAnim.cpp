/*
 * Plays per-character tween sets on one label and remembers the latest sequence. Awake has to run
 * before any play, because it hands the label to the character tweener and PlaySet reads the label
 * back from there. Auto-play goes through PlayDefault into PlaySet, which prepares the characters,
 * lets the set build a sequence and keeps its handle so that a later call can finish it.
 */
#include "game/effects/TMPAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/Text.h"
#include "game/effects/TMPTweenSet.h"
#include "game/utils/Extensions.h"

namespace game {

void TMPAnim::Awake() {
    // An assigned label wins over the one on this object. The result may still be null, which
    // PlaySet checks for.
    engine::ui::Text* text = Text.Get();
    if (!text) text = GetComponent<engine::ui::Text>();
    _charTweener = game::CharTweener(text);
}

void TMPAnim::OnEnable() {
    if (!AutoPlayOnEnable) return;
    if (AutoPlayDelay <= 0.0f)
        PlayDefault();
    else
        Extensions::After(this, AutoPlayDelay, [this] { PlayDefault(); });
}

engine::Sequence TMPAnim::PlaySet(std::shared_ptr<TMPTweenSet> set, bool completeCurrent) {
    engine::ui::Text* text = _charTweener.Text();
    if (!set || !text) {
        engine::Log::Warning("TMPAnim on '{}': {}", gameObject() ? gameObject()->Name() : std::string(),
                             set ? "no label to animate" : "no tween set");
        return {};
    }
    if (set->ResetOnStart) {
        // Hidden for one frame so the characters do not flash at their old places.
        _charTweener.ResetAll(0.0f);
        if (!Extensions::NextUpdateAction(this, [this] { _charTweener.SetAlphaAll(1.0f); }))
            _charTweener.SetAlphaAll(1.0f);  // not running: no next frame to wait for
    }
    // Finishing the old sequence comes before Apply, since Apply records each character's present
    // pose as the base of its curves.
    if (completeCurrent && _currentSeq.IsActive()) _currentSeq.Kill(true);
    _currentSeq = set->Apply(_charTweener, *this, text);
    if (LoopsCount != 0) _currentSeq.SetLoops(LoopsCount);
    // The callback checks a Ref, so a sequence that ends after this component is gone raises
    // nothing.
    engine::Ref<TMPAnim> self(this);
    _currentSeq.OnComplete([self] {
        if (auto* anim = self.Get()) anim->OnAnimEnd.Invoke();
    });
    return _currentSeq;
}

void TMPAnim::RegisterType() {
    engine::meta::Class<TMPAnim>("TMPAnim")
        .Base<engine::Component>()
        .Field("Text", &TMPAnim::Text)
        .Field("TweenSet", &TMPAnim::TweenSet)
        .Field("AutoPlayOnEnable", &TMPAnim::AutoPlayOnEnable)
        .Field("AutoPlayDelay", &TMPAnim::AutoPlayDelay)
        .Field("LoopsCount", &TMPAnim::LoopsCount)
        .Field("OnAnimEnd", &TMPAnim::OnAnimEnd)
        .Method("PlayDefaultSet", &TMPAnim::PlayDefaultSet);
}

}  // namespace game
