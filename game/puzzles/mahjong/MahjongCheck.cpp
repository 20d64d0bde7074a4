// The memory cards' layout check: the board reads as the game reads it (every pair number on
// exactly two cards, hearts to lose), and each hint list turns the cards pair by pair: two
// cards of one pair after each other, every card once.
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
    for (auto* manager : board.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        std::vector<const MahjongCard*> turned;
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
        if (manager->HintCount() > 0 && turned.size() != start.cards.size())
            report.Problem(manager, "children", "the hints end with cards still on the board");
    }
}

}  // namespace game
