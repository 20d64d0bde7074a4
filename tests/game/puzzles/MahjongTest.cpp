// The memory cards, built in code: a deal moves cards only among the deck's own places (on a
// canvas too), the last heart deals again with every card back at the restart scale, and a
// lesson begins from a clean table. The taps through the buttons are played by the script mahjong-cards.
#include "PuzzleFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/puzzles/mahjong/MahjongPuzzle.h"

#include <algorithm>

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

class MahjongPlay : public PuzzleFixture {
protected:
    MahjongPuzzle* board = nullptr;
    std::vector<MahjongCard*> cards;
    std::vector<Vector3> places;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterMahjongTypes();
        MakeCamera();
        level = MakeLevel();
    }

    /// Cards 2k and 2k+1 are pair k; three hearts; the board is opened and dealt. On a canvas
    /// the cards stand at anchored positions, a column each.
    void Build(int pairs, bool canvas = false) {
        auto* root = canvas ? GameObject::CreateUI("Cards") : GameObject::Create("Cards");
        root->SetActive(false);
        board = root->AddComponent<MahjongPuzzle>();
        auto& list = FieldOf<std::vector<Ref<MahjongCard>>>(board, "MahjongPuzzle", "_cards");
        for (int i = 0; i < 2 * pairs; ++i) {
            auto* go = canvas ? GameObject::CreateUI("Card" + std::to_string(i), root->transform())
                              : GameObject::Create("Card" + std::to_string(i), root->transform());
            if (auto* rect = dynamic_cast<RectTransform*>(go->transform()))
                rect->SetAnchoredPosition({120.0f * static_cast<float>(i), 0.0f});
            else
                go->transform()->SetPosition({static_cast<float>(i), 0.0f, 0.0f});
            places.push_back(Place(go));
            go->AddComponent<ui::Image>();
            auto* back = GameObject::Create("Back", go->transform());
            auto* face = GameObject::Create("Face", back->transform());
            face->SetActive(false);
            auto* card = go->AddComponent<MahjongCard>();
            card->cardBack.Reset(back);
            card->cardFace.Reset(face);
            card->cardFaceNum = i / 2;
            cards.push_back(card);
            list.emplace_back(card);
        }
        auto& hearts = FieldOf<std::vector<Ref<MahjongHeart>>>(board, "MahjongPuzzle", "_hearts");
        for (int i = 0; i < 3; ++i) {
            auto* go = GameObject::Create("Heart" + std::to_string(i), root->transform());
            go->AddComponent<ui::Image>();
            hearts.emplace_back(go->AddComponent<MahjongHeart>());
        }
        auto* blocker = GameObject::Create("Blocker", root->transform())->AddComponent<ui::Image>();
        FieldOf<Ref<ui::Image>>(board, "MahjongPuzzle", "inputBlocking").Reset(blocker);
        level->StartPuzzle(MakeActivator(board));
        Seconds(0.6f);  // the deal's pause
    }

    void Turn(int i) {
        cards[static_cast<size_t>(i)]->Flip();
        Seconds(0.6f);
    }
    /// Where a card stands: its anchored position on a canvas, else its position.
    static Vector3 Place(GameObject* go) {
        if (auto* rect = dynamic_cast<RectTransform*>(go->transform())) return {rect->AnchoredPosition(), 0.0f};
        return go->transform()->Position();
    }
    /// Whether the cards stand on exactly the places of the start, one each.
    bool OnTheDecksPlaces() const {
        std::vector<Vector3> now;
        for (auto* c : cards) now.push_back(Place(c->gameObject()));
        return std::is_permutation(now.begin(), now.end(), places.begin(), [](Vector3 a, Vector3 b) {
            return glm::distance(a, b) < 1e-4f;
        });
    }
};

TEST_F(MahjongPlay, TheLastHeartDealsAgainWithEveryCardAtTheRestartScale) {
    Build(3);
    EXPECT_TRUE(OnTheDecksPlaces());
    Turn(0);
    Turn(1);  // a pair: both go
    Seconds(0.7f);
    EXPECT_FALSE(cards[0]->isActive);
    const int mistakes[3][2] = {{2, 4}, {3, 5}, {2, 4}};  // a third card turns the last two back
    for (const auto& m : mistakes) {
        Turn(m[0]);
        Turn(m[1]);
    }
    EXPECT_TRUE(board->ActiveHearts().empty());
    Seconds(0.8f);  // a look at the last mistake, then the new deal
    EXPECT_EQ(board->ActiveHearts().size(), 3u);
    for (auto* card : cards) {
        EXPECT_TRUE(card->isActive);
        EXPECT_FALSE(card->ShowsFace());
        EXPECT_EQ(card->transform()->LocalScale(), Vector3(1.0f, 1.6f, 1.0f)) << card->gameObject()->Name();
    }
    EXPECT_TRUE(OnTheDecksPlaces()) << "the deal only swaps cards among their places";
    EXPECT_EQ(board->State(), PuzzleState::Undefined);
    EXPECT_EQ(completes, 0);
}

TEST_F(MahjongPlay, CanvasCardsChangePlacesOnADeal) {
    // A canvas lays its cards out from their anchored positions: a deal must move those.
    Build(4, true);
    int moved = 0;
    for (size_t i = 0; i < cards.size(); ++i) moved += glm::distance(Place(cards[i]->gameObject()), places[i]) > 1e-3f;
    EXPECT_GT(moved, 0) << "the deal left every card where it was";
    EXPECT_TRUE(OnTheDecksPlaces());
}

TEST_F(MahjongPlay, ALessonBeginsFromACleanTableAndThePairsFinishTheBoard) {
    Build(2);
    Turn(0);
    Turn(2);  // a mismatch left face up
    board->SetHintInputBlock(true, cards[0]);
    Frame(2);
    EXPECT_FALSE(cards[0]->ShowsFace());
    EXPECT_FALSE(cards[2]->ShowsFace());
    cards[2]->Flip();
    EXPECT_FALSE(cards[2]->Turning()) << "a frozen card does not turn";
    for (int i = 0; i < 4; ++i) {
        board->SetHintInputBlock(true, cards[static_cast<size_t>(i)]);
        Turn(i);
    }
    board->SetHintInputBlock(false, nullptr);
    Seconds(0.8f);
    EXPECT_EQ(board->State(), PuzzleState::Completed);
    EXPECT_EQ(completes, 1);
}
