#pragma once
// The memory cards: face-down cards are shuffled, the player turns two at a time, a matching
// pair vanishes and a mismatch costs a heart. Every card gone wins; the last heart gone deals
// the board again.
#include "engine/audio/AudioClip.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <memory>
#include <vector>

namespace engine::ui {
class Image;
}

namespace game {

class MahjongPuzzle;

/// A card or a heart: still in play or gone.
class MahjongItem : public Puzzles::Common::PuzzleItem {
public:
    const char* TypeName() const override { return "MahjongItem"; }
    /// The picture that goes when the piece does (the first image on the piece).
    engine::ui::Image* Picture() const;
    /// Shrinks to nothing over `seconds`, then hides its picture and calls `done`.
    void Vanish(float seconds, std::function<void()> done);
    void KillTweens();

    bool isActive = true;

protected:
    engine::Tween _tween;
};

/// A card takes its own taps (a tap on the card's picture turns it); the card's flip sound is
/// its answer, so it carries no button click.
class MahjongCard : public MahjongItem, public engine::ui::IPointerClickHandler {
public:
    const char* TypeName() const override { return "MahjongCard"; }
    void OnPointerClick(engine::ui::PointerEventData&) override { Flip(); }
    /// Turns the card face up.
    void Flip();
    /// The turn: the back goes edge-on, the face shows or hides, the back comes round again.
    void Turn();
    bool ShowsFace() const;
    void SetFace(bool shown);
    bool Turning() const { return _turning; }
    void StopTurning();
    void Click() override { Flip(); }

    engine::Ref<engine::GameObject> cardBack;
    engine::Ref<engine::GameObject> cardFace;
    int32_t cardFaceNum = 0;
    float _rotationTime = 0.26f;
    engine::Ref<MahjongPuzzle> mahjongPuzzle;

protected:
    void Awake() override;

private:
    bool _turning = false;
};

class MahjongHeart : public MahjongItem {
public:
    const char* TypeName() const override { return "MahjongHeart"; }
};

/// The cards as the file lays them out, read alike at creation and by the layout check.
struct MahjongStart {
    std::vector<MahjongCard*> cards;
    std::vector<MahjongHeart*> hearts;
    bool broken = false;
};

class MahjongPuzzle : public Puzzles::Common::Puzzle {
public:
    /// Input waits this long after a deal.
    static constexpr float kDealPause = 0.5f;
    /// After the second card of a pair has gone, before the board is looked at.
    static constexpr float kAfterPair = 0.2f;
    /// The look at the last mistake before the board is dealt again.
    static constexpr float kBeforeRedeal = 0.7f;
    /// The restart puts every card back at this scale (the cards' authored shape).
    static constexpr engine::Vector3 kCardRestartScale{1.0f, 1.6f, 1.0f};

    const char* TypeName() const override { return "MahjongPuzzle"; }
    void CardFlipped(MahjongCard* card);
    /// A turn has ended: two cards up are compared.
    void MatchCheck();
    void StateCheck() override;
    void UpdateActiveHearts();
    void Restart() override;
    void Hide() override;
    void FlipAllCardsBack();
    void SetInputBlocking(bool on);
    bool InputBlocking() const;

    const std::vector<MahjongCard*>& FlipedCards() const { return flipedCards; }
    const std::vector<MahjongHeart*>& ActiveHearts() const { return activeHearts; }
    MahjongStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    friend void RegisterMahjongTypes();
    void Deal();
    void Shuffle();
    void Match(MahjongCard* a, MahjongCard* b);
    void Mismatch();

    std::vector<engine::Ref<MahjongCard>> _cards;
    std::vector<engine::Ref<MahjongHeart>> _hearts;
    float _scalingTime = 0.4f;
    engine::Ref<engine::Transform> _killedObj;
    std::shared_ptr<engine::AudioClip> _loseHeartSound, _pairSound, _restartSound;
    std::shared_ptr<engine::AudioClip> cardFlipSound;
    std::vector<MahjongCard*> flipedCards;
    std::vector<MahjongHeart*> activeHearts;
    engine::Ref<engine::ui::Image> inputBlocking;
    MahjongStart _layout;
    bool _hintTableCleared = false;
};

/// The types and the layout check, for app/RegisterTypes.cpp.
void RegisterMahjongTypes();

}  // namespace game
