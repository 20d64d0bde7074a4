/*
 * Leads the player through a scripted solution of the cubes board, one move at a time. StartStep
 * plays the script through the move rule first, which gives the expected board before each move
 * and after the last, and then turns off the pieces' drag handlers. ShowMove turns on the handler
 * of the piece to move and aims the hand. Update compares the live board with the expected ones:
 * it goes on when the move is done, and finds its place again or restarts the board when the
 * player has left the path.
 */
#include "game/puzzles/cubes/CubesTutorialStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "game/puzzles/controls/UIDragHandler.h"
#include "game/puzzles/cubes/CubesPuzzle.h"
#include "game/tutorial/StepSupport.h"
#include "game/tutorial/UITutorialFingers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

using namespace TutorialSteps;

std::vector<CubesBoard> CrystalScriptBoards(const CubesLayout& layout, const CubesBoard& start,
                                            const std::vector<int32_t>& fromCell, const std::vector<int32_t>& toCell,
                                            const std::vector<int32_t>& sliderType, const std::vector<int32_t>& sliderLevels,
                                            int32_t* badMove) {
    // Entry k is the board before move k, and the last entry the board after the whole script, so
    // n moves give n + 1 boards. Success thus never returns an empty list, and an empty one can
    // stand for failure.
    std::vector<CubesBoard> boards{start};
    const size_t n = fromCell.size();
    for (size_t k = 0; k < n; ++k) {
        CubesBoard next = boards.back();
        // Lists of unequal length fail at move 0, before the other three are indexed.
        bool ok = toCell.size() == n && sliderType.size() == n && sliderLevels.size() == n;
        if (ok && sliderType[k]) {
            ok = sliderLevels[k] >= 0 && sliderLevels[k] < layout.liftStops;
            if (ok) next.lift = sliderLevels[k];
        } else if (ok) {
            // fromCell holds a cube's number, not a cell; the cube's present cell is searched for
            // on the board. A toCell the rule would not leave the cube in, such as an inner cell
            // reached from the lift while the outer one is free, makes the move fail.
            int32_t from = -1;
            for (size_t c = 0; c < next.at.size(); ++c)
                if (next.at[c] == fromCell[k]) from = static_cast<int32_t>(c);
            // The player drops the cube where the hand ends; the rule may carry it on.
            ok = from >= 0 && DropCell(layout, next, from, toCell[k]) == toCell[k];
            if (ok) {
                next.at[static_cast<size_t>(toCell[k])] = fromCell[k];
                next.at[static_cast<size_t>(from)] = -1;
            }
        }
        if (!ok) {
            if (badMove) *badMove = static_cast<int32_t>(k);
            return {};
        }
        boards.push_back(next);
    }
    if (badMove) *badMove = -1;
    return boards;
}

// Looks on the piece itself first, then upwards through its parents.
Puzzles::Controls::UIDragHandler* TutorialStepCrystalPuzzle::HandlerOf(engine::Component* piece) const {
    if (!piece) return nullptr;
    if (auto* h = piece->GetComponent<Puzzles::Controls::UIDragHandler>()) return h;
    return piece->gameObject()->GetComponentInParent<Puzzles::Controls::UIDragHandler>();
}

void TutorialStepCrystalPuzzle::EnableHandlers(bool on) {
    auto* puzzle = _cubesPuzzle.Get();
    if (!puzzle) return;
    for (auto& cube : puzzle->Cubes())
        if (auto* h = HandlerOf(cube.Get())) h->SetEnabled(on);
    if (puzzle->Field())
        if (auto* h = HandlerOf(puzzle->Field()->Slider())) h->SetEnabled(on);
}

CubesBoard TutorialStepCrystalPuzzle::LiveBoard() const {
    const auto* puzzle = _cubesPuzzle.Get();
    return puzzle->Field()->Board(puzzle->Cubes());
}

void TutorialStepCrystalPuzzle::StartStep() {
    TutorialStep::StartStep();
    _currentStep = 0;
    _shown = false;
    _delay = kStartDelay;
    _enabled.Reset();
    auto* activator = _crystalPuzzle.Get();
    auto* puzzle = activator ? dynamic_cast<CubesPuzzle*>(activator->PuzzleInstance()) : nullptr;
    if (!puzzle || !puzzle->Field() || activator->IsFinished() || puzzle->State() == Puzzles::Common::PuzzleState::Completed) {
        if (!puzzle) engine::Log::Warning("Tutorial step {}: _crystalPuzzle: no open cubes board to teach, skipped", gameObject()->Path());
        CompleteStep();
        return;
    }
    _cubesPuzzle.Reset(puzzle);
    // The expected boards begin from the start cells and lift level 0, not from the live board;
    // Resync later finds how far along the live board is.
    CubesBoard start;
    start.at.assign(static_cast<size_t>(puzzle->Field()->CellCount()), -1);
    for (size_t c = 0; c < puzzle->Cubes().size(); ++c)
        if (const int32_t at = puzzle->Field()->IndexOf(puzzle->Cubes()[c]->StartCell()); at >= 0)
            start.at[static_cast<size_t>(at)] = static_cast<int32_t>(c);
    int32_t bad = -1;
    _boards = CrystalScriptBoards(puzzle->Field()->Layout(), start, FromCell, ToCell, SliderType, SliderLevels, &bad);
    if (_boards.empty()) {
        engine::Log::Warning("Tutorial step {}: move {} of the script cannot be made on this board, skipped", gameObject()->Path(), bad);
        _cubesPuzzle.Reset();
        CompleteStep();
        return;
    }
    EnableHandlers(false);
}

// k may be the last entry of _boards, which has no move of its own, hence the test against Moves()
// before SliderType is read. If move k takes the lift from 0 to 2 and it stands at 1, the board is
// still on path k.
bool TutorialStepCrystalPuzzle::OnPath(int32_t k, const CubesBoard& live) const {
    const CubesBoard& want = _boards[static_cast<size_t>(k)];
    if (want.at != live.at) return false;
    // On the way to a lift move's level the lift may stand anywhere (it moves a level a stroke).
    return want.lift == live.lift || (k < Moves() && SliderType[static_cast<size_t>(k)]);
}

void TutorialStepCrystalPuzzle::Resync() {
    const CubesBoard live = LiveBoard();
    // Searched from the end so that the furthest matching board wins: with the lift already at the
    // level move k wants, both k and k + 1 match, and k + 1 is taken.
    for (int32_t k = static_cast<int32_t>(_boards.size()) - 1; k >= 0; --k)
        if (OnPath(k, live)) {
            _currentStep = k;
            return;
        }
    engine::Log::Info("Tutorial step {}: the board left the lesson's path; it starts over", gameObject()->Path());
    // Restart puts the cubes in their start cells and the lift at level 0, which is board 0.
    _cubesPuzzle->Restart();
    _currentStep = 0;
}

bool TutorialStepCrystalPuzzle::MoveDone() const {
    const auto* puzzle = _cubesPuzzle.Get();
    // _currentStep must be below Moves(); Update checks that before calling.
    const size_t k = static_cast<size_t>(_currentStep);
    if (SliderType[k]) return puzzle->Field()->Slider() && puzzle->Field()->Slider()->Level() == SliderLevels[k];
    const auto* cell = puzzle->Field()->CellAt(ToCell[k]);
    const int32_t cube = FromCell[k];
    return cell && cube >= 0 && cube < static_cast<int32_t>(puzzle->Cubes().size()) &&
           cell->Item() == puzzle->Cubes()[static_cast<size_t>(cube)].Get();
}

void TutorialStepCrystalPuzzle::ShowMove() {
    // The last handler is turned off before the next is chosen, so the step leaves on only the one
    // for the piece to move.
    if (auto* h = _enabled.Get()) h->SetEnabled(false);
    _enabled.Reset();
    if (_currentStep >= Moves()) {
        HideHands();  // the end of the script; the step ends once the win is told (Update)
        return;
    }
    auto* puzzle = _cubesPuzzle.Get();
    auto* fingers = Fingers();
    const size_t k = static_cast<size_t>(_currentStep);
    if (SliderType[k]) {
        // With the lift at 2 and level 0 wanted, 0 < 2 means up. SliderTF decides only when the
        // lift already stands at the wanted level.
        auto* lift = puzzle->Field()->Slider();
        _enabled.Reset(HandlerOf(lift));
        // Towards the wanted level (levels count from the top), whatever the lift overshot to.
        const bool up = lift->Level() == SliderLevels[k] ? SliderTF[k] : SliderLevels[k] < lift->Level();
        const engine::Vector3 p = lift->transform()->Position();
        // The stroke passes a level's height whatever the screen, so following it moves the lift.
        const float spacing = lift->Stops() > 1 ? std::fabs(lift->LevelY(1) - lift->LevelY(0)) : 0.0f;
        // The hand runs from one stroke below the lift to one above or back, so its path is twice
        // this: with levels 200 apart the stroke is at least 110 and the path at least 220, longer
        // than the gap.
        const float stroke = std::max(kLiftStroke, 0.55f * spacing);
        const float b = up ? stroke : -stroke;
        _handLiftY = p.y;
        // Update aims the hand again when the lift's level no longer equals this one.
        _handLiftLevel = lift->Level();
        if (fingers) {
            fingers->SetArrowStatic(true);
            fingers->AnimateFromToWithConstSpeed({p.x, p.y - b, 0.0f}, {p.x, p.y + b, 0.0f}, kHandSpeed);
        }
    } else {
        auto* cube = puzzle->Cubes()[static_cast<size_t>(FromCell[k])].Get();
        _enabled.Reset(HandlerOf(cube));
        const engine::Vector3 from = cube->transform()->Position();
        const engine::Vector3 to = puzzle->Field()->CellAt(ToCell[k])->transform()->Position();
        _handLiftLevel = -1;
        if (fingers) {
            fingers->SetArrowStatic(true);
            fingers->AnimateFromToWithConstSpeed({from.x, from.y, 0.0f}, {to.x, to.y, 0.0f}, kHandSpeed);
        }
    }
    if (auto* h = _enabled.Get()) h->SetEnabled(true);
}

void TutorialStepCrystalPuzzle::Update() {
    auto* puzzle = _cubesPuzzle.Get();
    if (!puzzle) return;
    if (!_shown) {
        _delay -= engine::Time::deltaTime();
        if (_delay > 0.0f) return;
        _shown = true;
        // Matched before the first hand is shown, because the board may already be partly solved
        // when the lesson opens.
        Resync();
        ShowMove();
        return;
    }
    if (_currentStep >= Moves()) {
        // Ends after the board's win is told, so the next hint finds the reward already given.
        if (!puzzle->IsCompleting()) CompleteStep();
        return;
    }
    const auto* handler = _enabled.Get();
    if (handler && handler->Dragging()) return;  // the board changes only when a piece is let go
    // Must come before the path test: after a finished cube move the live board is already board k
    // + 1, which OnPath(k) would reject.
    if (MoveDone()) {
        ++_currentStep;
        ShowMove();
        return;
    }
    if (!OnPath(_currentStep, LiveBoard())) {
        Resync();  // a cube dropped elsewhere: lead on from where the board is
        ShowMove();
        return;
    }
    const auto* lift = puzzle->Field()->Slider();
    if (SliderType[static_cast<size_t>(_currentStep)] && lift && lift->Level() != _handLiftLevel) ShowMove();  // overshot: aim again
}

void TutorialStepCrystalPuzzle::OnEndStep() {
    HideHands();
    _enabled.Reset();
    // Goes through _cubesPuzzle, so it has to run before that reference is cleared.
    EnableHandlers(true);
    _cubesPuzzle.Reset();
}

void TutorialStepCrystalPuzzle::CheckFields(std::vector<engine::FieldProblem>& out) const {
    TutorialStep::CheckFields(out);
    // Entry k of each list describes move k, so FromCell's length sets the count the others must
    // match.
    const size_t n = FromCell.size();
    const auto differs = [&](const char* key, size_t size) {
        if (size != n)
            out.push_back({gameObject(), fmt::format("TutorialStepCrystalPuzzle.{}", key),
                           fmt::format("has {} entries, FromCell has {}: one per move", size, n)});
    };
    differs("ToCell", ToCell.size());
    differs("SliderType", SliderType.size());
    differs("SliderTF", SliderTF.size());
    differs("SliderLevels", SliderLevels.size());
    if (!_crystalPuzzle) out.push_back({gameObject(), "TutorialStepCrystalPuzzle._crystalPuzzle", "names no puzzle activator"});
}

void TutorialStepCrystalPuzzle::RegisterType() {
    engine::meta::Class<TutorialStepCrystalPuzzle>("TutorialStepCrystalPuzzle")
        .Base<TutorialStep>()
        .Field("_crystalPuzzle", &TutorialStepCrystalPuzzle::_crystalPuzzle)
        .Field("FromCell", &TutorialStepCrystalPuzzle::FromCell)
        .Field("ToCell", &TutorialStepCrystalPuzzle::ToCell)
        .Field("SliderType", &TutorialStepCrystalPuzzle::SliderType)
        .Field("SliderTF", &TutorialStepCrystalPuzzle::SliderTF)
        .Field("SliderLevels", &TutorialStepCrystalPuzzle::SliderLevels);
}

}  // namespace game
