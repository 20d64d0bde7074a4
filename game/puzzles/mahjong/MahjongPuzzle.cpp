/*
 * Plays a memory game in which pairs of cards are matched and a mismatch costs a heart. A tap goes
 * from Flip to CardFlipped, which lists the card in flipedCards and turns it; the end of the turn
 * calls MatchCheck, which leads to Match or Mismatch. A match ends in StateCheck, which completes
 * the board once no card is active, and losing the last heart ends in Restart and a new Deal. The
 * inputBlocking image holds off taps during turns and deals, so each path that switches it on
 * needs a later step that switches it off.
 */
#include "game/puzzles/mahjong/MahjongPuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleState;

// ---- pieces ----

engine::ui::Image* MahjongItem::Picture() const {
    return gameObject()->GetComponent<engine::ui::Image>();
}

void MahjongItem::KillTweens() {
    if (_tween) _tween.Kill();
}

void MahjongItem::Vanish(float seconds, std::function<void()> done) {
    // An item has a single _tween, so a running one is killed before its handle is replaced.
    KillTweens();
    _tween = engine::Tweens::Scale(transform(), engine::Vector3(0.0f), seconds).OnComplete([this, done = std::move(done)] {
        // The picture is disabled but the object stays active; Restart brings the item back by
        // enabling the picture and resetting the scale.
        if (auto* picture = Picture()) picture->SetEnabled(false);
        if (done) done();
    });
}

void MahjongCard::Awake() {
    MahjongItem::Awake();
    if (!mahjongPuzzle)
        for (engine::Transform* t = transform()->Parent(); t; t = t->Parent())
            if (auto* p = t->gameObject()->GetComponent<MahjongPuzzle>()) {
                // The nearest board above the card wins. A board already named by the card is kept
                // here, though MahjongPuzzle::Awake sets itself on the cards it lists.
                mahjongPuzzle.Reset(p);
                break;
            }
}

bool MahjongCard::ShowsFace() const {
    const engine::GameObject* face = cardFace.Get();
    return face && face->ActiveSelf();
}

void MahjongCard::SetFace(bool shown) {
    if (auto* face = cardFace.Get()) face->SetActive(shown);
}

void MahjongCard::Flip() {
    MahjongPuzzle* puzzle = mahjongPuzzle.Get();
    // A card showing its face is refused, so tapping a lone first card again does not pair it with
    // itself.
    if (!puzzle || hintInputBlock || inputBlock || !isActive || ShowsFace() || puzzle->InputBlocking()) return;
    if (puzzle->State() == PuzzleState::Completed) return;
    // During a tutorial the current step may refuse the card.
    if (Puzzles::Common::IsTutorialActive())
        if (auto* tm = TutorialManager::Instance(); tm && !tm->CanClickPuzzleItem(this)) return;
    puzzle->CardFlipped(this);
}

void MahjongCard::Turn() {
    // A card without a back object turns as a whole.
    engine::Transform* back = cardBack ? cardBack->transform() : transform();
    KillTweens();
    _turning = true;
    // The turn has two halves of _rotationTime each: 0 to 90 degrees, the face swap, then back to
    // 0. At 0.2 seconds a half, the match is checked after 0.4.
    _tween = engine::Tweens::LocalRotate(back, {0.0f, 90.0f, 0.0f}, _rotationTime).OnComplete([this, back] {
        SetFace(!ShowsFace());  // edge-on: nobody sees the swap
        _tween = engine::Tweens::LocalRotate(back, {0.0f, 0.0f, 0.0f}, _rotationTime).OnComplete([this] {
            _turning = false;
            if (auto* puzzle = mahjongPuzzle.Get()) {
                // Input opens before the check, because Mismatch may block it again ahead of a new
                // deal; the other way round that block would be lifted at once.
                puzzle->SetInputBlocking(false);
                puzzle->MatchCheck();
            }
        });
    });
}

void MahjongCard::StopTurning() {
    KillTweens();
    _turning = false;
    if (auto* back = cardBack.Get()) back->transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

// ---- the board ----

MahjongStart MahjongPuzzle::ReadStart(const ProblemSink& problem) const {
    MahjongStart start;
    for (size_t i = 0; i < _cards.size(); ++i) {
        MahjongCard* card = _cards[i].Get();
        if (!card) problem(this, fmt::format("_cards[{}]", i), "names no MahjongCard");
        else if (!card->cardFace) problem(card, "cardFace", "the card has no face object");
        // A missing card or face breaks the board, but the loop goes on so that one pass reports
        // all such cards.
        start.broken = start.broken || !card || !card->cardFace;
        if (card) start.cards.push_back(card);
    }
    if (_cards.empty()) {
        problem(this, "_cards", "the board has no cards");
        start.broken = true;
    }
    for (size_t i = 0; i < _hearts.size(); ++i) {
        // A missing heart is reported and left out, and does not break the board.
        if (MahjongHeart* heart = _hearts[i].Get()) start.hearts.push_back(heart);
        else problem(this, fmt::format("_hearts[{}]", i), "names no MahjongHeart");
    }
    if (_hearts.empty()) problem(this, "_hearts", "the board has no hearts: the first mismatch would deal again");
    // Every pair number on exactly two cards, or some card can never be matched.
    std::map<int32_t, int> counts;
    // With the numbers {3, 3, 5, 5, 5}, pair 5 has a count of 3. The first card with a 5 reports
    // it and sets the count to 2, so the other two stay silent.
    for (const MahjongCard* card : start.cards) ++counts[card->cardFaceNum];
    for (const MahjongCard* card : start.cards)
        if (counts[card->cardFaceNum] != 2) {
            problem(card, "cardFaceNum", fmt::format("pair {} is on {} card(s); a pair is two cards", card->cardFaceNum,
                                                     counts[card->cardFaceNum]));
            counts[card->cardFaceNum] = 2;  // one line per pair number
            start.broken = true;
        }
    if (!inputBlocking) problem(this, "inputBlocking", "names no image to swallow taps while a card turns");
    return start;
}

void MahjongPuzzle::Awake() {
    _layout = ReadStart(Puzzles::Common::LogLayoutProblem);
    if (_layout.broken) return;  // inert, and closable: the level closes puzzles, not the board
    // Each listed card is tied to this board, whatever it named before, so its taps and finished
    // turns arrive here.
    for (MahjongCard* card : _layout.cards) card->mahjongPuzzle.Reset(this);
    Deal();
}

void MahjongPuzzle::OnEnable() {
    Puzzle::OnEnable();
    // Completes a board that is enabled with all its cards matched but its win not yet declared.
    // Awake must have filled _layout by now: a layout with no cards and no broken mark would pass
    // StateCheck as won.
    StateCheck();
}

void MahjongPuzzle::Deal() {
    flipedCards.clear();
    UpdateActiveHearts();
    Shuffle();
    // Taps stay blocked for kDealPause after the cards have changed places.
    SetInputBlocking(true);
    StartOutcomeWait(kDealPause, [this] { SetInputBlocking(false); });
}

void MahjongPuzzle::Shuffle() {
    const int n = static_cast<int>(_layout.cards.size());
    // Each card swaps places with one drawn from the whole deck (itself included): not an even
    // shuffle, but the deal the players know.
    for (int i = 0; i < n; ++i) {
        MahjongCard* a = _layout.cards[static_cast<size_t>(i)];
        // With 3 cards there are 3 x 3 x 3 = 27 equally likely runs of draws for 6 orders; 27 does
        // not divide by 6, so some orders come up more often than others.
        MahjongCard* b = _layout.cards[static_cast<size_t>(engine::Random::Range(0, n))];
        // Only the card at i is turned face down, which is enough because i passes over the whole
        // deck.
        a->SetFace(false);
        engine::Transform* ta = a->transform();
        engine::Transform* tb = b->transform();
        // Anchored positions are relative to the parent, so they can be exchanged only between
        // cards that share one; other cards swap world positions.
        if (ta->IsRect() && tb->IsRect() && ta->Parent() == tb->Parent()) {
            // Canvas cards are placed by their anchored positions: a moved world position would
            // be laid out again from them.
            auto* ra = static_cast<engine::RectTransform*>(ta);
            auto* rb = static_cast<engine::RectTransform*>(tb);
            const engine::Vector2 pa = ra->AnchoredPosition();
            ra->SetAnchoredPosition(rb->AnchoredPosition());
            rb->SetAnchoredPosition(pa);
            continue;
        }
        const engine::Vector3 pa = ta->Position();
        ta->SetPosition(tb->Position());
        tb->SetPosition(pa);
    }
}

void MahjongPuzzle::SetInputBlocking(bool on) {
    if (auto* image = inputBlocking.Get()) {
        // The object is made active even when blocking is switched off: the image's enabled flag
        // alone carries the on and off.
        image->gameObject()->SetActive(true);
        image->SetEnabled(on);
    }
}

bool MahjongPuzzle::InputBlocking() const {
    const engine::ui::Image* image = inputBlocking.Get();
    // A board without the image, or with the image hidden, counts as not blocking.
    return image && image->Enabled() && image->gameObject()->ActiveInHierarchy();
}

void MahjongPuzzle::CardFlipped(MahjongCard* card) {
    // Two cards are still listed here after a mismatch and after a match alike, since neither
    // clears the list. Mismatched cards are turned back; matched ones are inactive and are merely
    // dropped from the list.
    if (flipedCards.size() >= 2) FlipAllCardsBack();
    // Listed before the turn starts, because MatchCheck reads the list when the turn ends.
    flipedCards.push_back(card);
    Vibration::Trigger();
    SoundManager::PlayIfAny(cardFlipSound);
    SetInputBlocking(true);
    card->Turn();
    RecordHintStep(card, nullptr);  // authors' --record-hints only
    card->onPlaced.Invoke();        // a hint being played back moves on
}

void MahjongPuzzle::FlipAllCardsBack() {
    // Faces are switched off at once, without a turn. Matched cards are passed over.
    for (MahjongCard* card : _layout.cards)
        if (card->isActive && card->ShowsFace()) card->SetFace(false);
    flipedCards.clear();
}

void MahjongPuzzle::MatchCheck() {
    // After the first card of a pair the list holds one entry, and there is nothing to compare
    // yet.
    if (flipedCards.size() < 2) return;
    MahjongCard* a = flipedCards[0];
    MahjongCard* b = flipedCards[1];
    if (a->cardFaceNum == b->cardFaceNum) Match(a, b);
    else Mismatch();
}

void MahjongPuzzle::Match(MahjongCard* a, MahjongCard* b) {
    SoundManager::PlayIfAny(_pairSound);
    // Cleared before the cards shrink, so Flip refuses them at once and StateCheck no longer
    // counts them.
    a->isActive = b->isActive = false;
    a->isPlaced = b->isPlaced = true;  // a lesson playing the pairs back passes them over
    a->Vanish(_scalingTime, nullptr);
    // Only the second card carries the callback, so one pair leads to one check.
    b->Vanish(_scalingTime, [this] { StartOutcomeWait(kAfterPair, [this] { StateCheck(); }); });
}

void MahjongPuzzle::Mismatch() {
    SoundManager::PlayIfAny(_loseHeartSound);
    UpdateActiveHearts();
    if (!activeHearts.empty()) {
        // Hearts are lost from the end of the _hearts order.
        MahjongHeart* heart = activeHearts.back();
        heart->isActive = false;
        heart->Vanish(_scalingTime, nullptr);
        // Counted again so that the test below sees the loss: with 3 hearts, the third mismatch
        // leaves none and deals again.
        UpdateActiveHearts();
    }
    if (activeHearts.empty() && gameObject()->ActiveInHierarchy()) {
        // Keeps the player from turning cards while the redeal is pending; the Deal at the end of
        // Restart opens input again after its own pause.
        SetInputBlocking(true);
        StartOutcomeWait(kBeforeRedeal, [this] { Restart(); });
    }
    // The two cards stay face up until the player turns another.
}

void MahjongPuzzle::UpdateActiveHearts() {
    activeHearts.clear();
    for (MahjongHeart* heart : _layout.hearts)
        if (heart->isActive) activeHearts.push_back(heart);
}

void MahjongPuzzle::StateCheck() {
    if (_layout.broken || _state == PuzzleState::Completed) return;
    for (const MahjongCard* card : _layout.cards)
        if (card->isActive) return;
    SetState(PuzzleState::Completed);
    InvokeChangeStateEvent();
}

void MahjongPuzzle::Restart() {
    Puzzle::Restart();
    if (_layout.broken) return;
    SoundManager::PlayIfAny(_restartSound);
    for (MahjongCard* card : _layout.cards) {
        // This also stops a card that is vanishing, since turning and vanishing share one tween.
        card->StopTurning();
        if (auto* picture = card->Picture()) picture->SetEnabled(true);
        card->isActive = true;
        card->isPlaced = false;
        card->transform()->SetLocalScale(kCardRestartScale);
        card->SetFace(false);
    }
    for (MahjongHeart* heart : _layout.hearts) {
        heart->KillTweens();
        if (auto* picture = heart->Picture()) picture->SetEnabled(true);
        heart->isActive = true;
        heart->transform()->SetLocalScale(engine::Vector3(1.0f));
    }
    // Comes last: Deal counts the hearts by their isActive flags, which have just been set again.
    Deal();
}

void MahjongPuzzle::Hide() {
    // A turn cut off by the hide ends where it is: the card shows what it showed, input opens.
    for (MahjongCard* card : _layout.cards)
        if (card->Turning()) {
            card->StopTurning();
            // The stopped turn never reaches its last step, which would have opened input.
            SetInputBlocking(false);
        }
    Puzzle::Hide();
}

void MahjongPuzzle::Update() {
    Puzzle::Update();
    // A lesson starts from a clean table: cards left face up (a mismatch, a lone first card)
    // are turned back when it first freezes the table, so its pairs are the player's next turns.
    bool frozen = false;
    // One card with hintInputBlock set is enough to count the table as frozen.
    for (const MahjongCard* card : _layout.cards) frozen = frozen || card->hintInputBlock;
    if (!frozen) {
        _hintTableCleared = false;
        return;
    }
    // While a card turns or a deal settles, the clearing is put off without setting the flag, so
    // the next Update tries again. Once done it is not repeated during the same freeze, or it
    // would turn back the cards the lesson itself has turned.
    if (_hintTableCleared || InputBlocking()) return;
    _hintTableCleared = true;
    FlipAllCardsBack();
}

void RegisterMahjongTypes() {
    // The shared base is registered ahead of the card and heart types that name it.
    engine::meta::Class<MahjongItem>("MahjongItem").Base<Puzzles::Common::PuzzleItem>().Field("isActive", &MahjongItem::isActive);
    engine::meta::Class<MahjongCard>("MahjongCard")
        .Base<MahjongItem>()
        .Field("cardBack", &MahjongCard::cardBack)
        .Field("cardFace", &MahjongCard::cardFace)
        .Field("cardFaceNum", &MahjongCard::cardFaceNum)
        .Field("_rotationTime", &MahjongCard::_rotationTime)
        .Field("mahjongPuzzle", &MahjongCard::mahjongPuzzle)
        .Method("Flip", &MahjongCard::Flip);
    engine::meta::Class<MahjongHeart>("MahjongHeart").Base<MahjongItem>();
    engine::meta::Class<MahjongPuzzle>("MahjongPuzzle")
        .Base<Puzzles::Common::Puzzle>()
        .Field("_cards", &MahjongPuzzle::_cards)
        .Field("_hearts", &MahjongPuzzle::_hearts)
        .Field("_scalingTime", &MahjongPuzzle::_scalingTime)
        .Field("_killedObj", &MahjongPuzzle::_killedObj)
        .Field("_loseHeartSound", &MahjongPuzzle::_loseHeartSound)
        .Field("_pairSound", &MahjongPuzzle::_pairSound)
        .Field("_restartSound", &MahjongPuzzle::_restartSound)
        .Field("cardFlipSound", &MahjongPuzzle::cardFlipSound)
        .Field("inputBlocking", &MahjongPuzzle::inputBlocking);
    Puzzles::Common::SolutionChecks::Register("MahjongPuzzle", &MahjongPuzzle::CheckLayout);
}

}  // namespace game
