// The memory cards' layout check: the board reads as the game reads it (every pair number on
// exactly two cards, hearts to lose), and the hint lists turn the cards pair by pair: two cards
// of one pair after each other, every card once over all the lists (a lesson may play them in
// parts, one list a step).
#include "engine/core/GameObject.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/mahjong/MahjongPuzzle.h"

#include <algorithm>
#include <vector>

namespace game {

void MahjongPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& board = static_cast<MahjongPuzzle&>(puzzle);
    const MahjongStart start = board.ReadStart(report.Sink());
    if (start.broken) return;
    std::vector<const MahjongCard*> turned;
    const Puzzles::Common::PuzzleHintManager* last = nullptr;
    for (auto* manager : board.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        if (turned.size() % 2 == 1) {
            report.Problem(manager, "children", "the list before this one ends between the two cards of a pair");
            return;
        }
        if (manager->HintCount() > 0) last = manager;
        for (int h = 0; h < manager->HintCount(); ++h) {
            const auto* hint = manager->GetHint(h);
            const auto* card = hint ? dynamic_cast<const MahjongCard*>(hint->target.Get()) : nullptr;
            if (!card || std::find(start.cards.begin(), start.cards.end(), card) == start.cards.end()) {
                if (hint && hint->target) report.Problem(hint, "target", "names no card of this board");
                return;  // a hint without a piece is named by the checks every family shares
            }
            if (std::find(turned.begin(), turned.end(), card) != turned.end()) {
                report.Problem(hint, "target", "turns a card the hints have already matched");
                return;
            }
            if (turned.size() % 2 == 1 && turned.back()->cardFaceNum != card->cardFaceNum) {
                report.Problem(hint, "target", "is not the partner of the card turned before it: the pair would cost a heart");
                return;
            }
            turned.push_back(card);
        }
    }
    if (last && turned.size() != start.cards.size())
        report.Problem(last, "children", "the hints end with cards still on the board");
}

}  // namespace game
