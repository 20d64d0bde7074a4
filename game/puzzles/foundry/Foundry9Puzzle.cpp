/*
 * Turns the moulds of the casting table on a tap and, once the turn has come to rest, tests for
 * the two pours. A tap runs from the mould's Click to the puzzle's Press, which starts one tween
 * per moving mould and counts them in _turning; the last to finish calls TurnEnded, which tests
 * the stage that is open. Awake has to fill _start through ReadStart first, since Press looks up
 * the mould and its tap there. The pour tests read the live transforms instead, so they see the
 * moulds where the tweens left them.
 */
#include "game/puzzles/foundry/Foundry9Puzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/common/PuzzlesController.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleState;

// ---- moulds ----

void Foundry9Mold::Awake() {
    PuzzleItem::Awake();
    // The authored turn, kept for SetStartValues; it has to be read before the first tap moves the
    // mould.
    _startEuler = transform()->LocalEulerAngles();
}

void Foundry9Mold::SetStartValues() {
    // A tween still running would write over the start angles, so it is stopped first.
    _turn.Kill();
    transform()->SetLocalEulerAngles(_startEuler);
}

void Foundry9Mold::Click() {
    if (Puzzles::Common::IsTutorialActive())
        if (auto* tm = TutorialManager::Instance(); tm && !tm->CanClickPuzzleItem(this)) return;
    if (!InputAllowed()) return;
    // With _foundry9Puzzle empty the owner puzzle is used; an owner of another type casts to null
    // and the tap is dropped.
    if (auto* puzzle = _foundry9Puzzle ? _foundry9Puzzle.Get() : dynamic_cast<Foundry9Puzzle*>(OwnerPuzzle())) puzzle->Press(this);
}

void Foundry9Mold::CheckFields(std::vector<engine::FieldProblem>& out) const {
    // Whole circles of either sign are reported: 0, 360 and -720 all leave the remainder 0, while
    // -90 is a valid step.
    if (_turnAngle % 360 == 0)
        out.push_back({gameObject(), "Foundry9Mold._turnAngle", fmt::format("{} degrees turns the mould nowhere", _turnAngle)});
    // Written as a negated >= so that NaN, for which >= is false, is reported as well.
    if (!(_turnDuration >= 0.0f))
        out.push_back({gameObject(), "Foundry9Mold._turnDuration", fmt::format("{} is below 0 seconds", _turnDuration)});
    for (size_t i = 0; i < _carries.size(); ++i)
        if (_carries[i].Get() == this)
            out.push_back({gameObject(), fmt::format("Foundry9Mold._carries[{}]", i), "a mould cannot carry itself"});
}

// ---- the puzzle ----

int32_t Foundry9Puzzle::RelativeTurn(const engine::Transform& mold, const engine::Transform& other) {
    // As if `mold` hung below `other` for a moment: its rotation in the other's space.
    const engine::Quaternion local = glm::inverse(other.Rotation()) * mold.Rotation();
    // A y angle of -90 wraps to 270, so callers compare against values from 0 to 359 alone.
    return Foundry9Rules::WholeDegrees(engine::ToEulerDegrees(local).y);
}

Foundry9Start Foundry9Puzzle::ReadStart(const ProblemSink& problem) const {
    Foundry9Start start;
    const std::array<const engine::Ref<engine::Transform>*, Foundry9Rules::kMolds> named{&mold2, &mold3, &mold4};
    const char* keys[] = {"mold2", "mold3", "mold4"};
    const auto pieces = gameObject()->GetComponentsInChildren<Foundry9Mold>(true);
    for (int i = 0; i < Foundry9Rules::kMolds; ++i) {
        engine::Transform* t = named[i]->Get();
        Foundry9Mold* piece = t ? t->gameObject()->GetComponent<Foundry9Mold>() : nullptr;
        // Reports the first fault of a named mould and goes on to the next, so one pass covers all
        // three; the null test has to stay ahead of the Parent() call. A mould that passes skips
        // the broken mark through continue.
        if (!t) problem(this, keys[i], "names no mould");
        else if (!piece) problem(this, keys[i], "has no Foundry9Mold, so it cannot be turned");
        else if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
            problem(this, keys[i], "stands outside the puzzle");
        else if (molds && t->Parent() != molds.Get())
            problem(this, keys[i], "is not a child of molds, which the turns are measured in");
        else {
            start.molds[i] = piece;
            continue;
        }
        start.broken = true;
    }
    // Each mould has one slot in turns and one bit in a tap, so the same mould under two names
    // would break the rules' count of three.
    if (!start.broken && (start.molds[0] == start.molds[1] || start.molds[1] == start.molds[2] || start.molds[0] == start.molds[2])) {
        problem(this, "mold2", "mold2, mold3 and mold4 must be three different moulds");
        start.broken = true;
    }
    if (start.broken) return start;

    // The turns as the transforms stand, measured in the first mould's frame of the table:
    // only differences count, so mould 4 is the zero.
    const engine::Transform& base = *start.molds[2]->transform();
    // With moulds 2, 3 and 4 turned by 180, 90 and 90 degrees about the table's up axis, turns
    // becomes 90, 0, 0.
    for (int i = 0; i < Foundry9Rules::kMolds; ++i) start.turns[i] = RelativeTurn(*start.molds[i]->transform(), base);
    for (Foundry9Mold* piece : pieces) {
        start.pieces.push_back(piece);
        Foundry9Rules::Tap tap{0, piece->_turnAngle};
        // Mould 3 carrying mould 2 gives the bits 2 | 1 = 3. A piece that is none of the three
        // named moulds sets no bit of its own.
        auto bitOf = [&](const Foundry9Mold* m) {
            for (int i = 0; i < Foundry9Rules::kMolds; ++i)
                if (start.molds[i] == m) tap.molds |= static_cast<uint8_t>(1u << i);
        };
        bitOf(piece);
        for (size_t c = 0; c < piece->_carries.size(); ++c) {
            const Foundry9Mold* carried = piece->_carries[c].Get();
            if (!carried || std::find(pieces.begin(), pieces.end(), carried) == pieces.end()) {
                problem(piece, fmt::format("_carries[{}]", c), "names no mould of this table");
                start.broken = true;
            }
            bitOf(carried);
        }
        // Pushed once per piece, even for one with a bad carry, so taps[i] belongs to pieces[i];
        // Press relies on that shared index.
        start.taps.push_back(tap);
        if (piece->_foundry9Puzzle && piece->_foundry9Puzzle.Get() != this)
            problem(piece, "_foundry9Puzzle", "names another puzzle than the one it stands in");
    }
    return start;
}

void Foundry9Puzzle::Awake() {
    _start = ReadStart(Puzzles::Common::LogLayoutProblem);
}

bool Foundry9Puzzle::Plate3Check() {
    if (!mold2 || !mold3) return false;
    // The test is exact on whole degrees: 180.3 rounds to 180 and passes, 181 does not.
    const int32_t rel = RelativeTurn(*mold2, *mold3);
    if (rel != 0 && rel != 180) return false;
    OnPlate3Check.Invoke();
    return true;
}

bool Foundry9Puzzle::Plate4Check() {
    if (!mold2 || !mold3 || !mold4) return false;
    // Mould 4 at 0, mould 2 at 180 and mould 3 at 90 pass. Mould 2 then stands 90 degrees from
    // mould 3, which fails the first pour, so one position cannot serve both pours.
    const int32_t rel24 = RelativeTurn(*mold2, *mold4), rel34 = RelativeTurn(*mold3, *mold4);
    if ((rel24 != 0 && rel24 != 180) || (rel34 != 90 && rel34 != 270)) return false;
    OnPlate4Check.Invoke();
    return true;
}

void Foundry9Puzzle::Press(Foundry9Mold* mold) {
    // A broken table stays inert, and closable: the level closes puzzles, not the puzzle.
    if (_start.broken || _turning > 0 || globalInputBlock || _state == PuzzleState::Completed) return;
    // Only a table the level has opened turns: a casting made before the activator listens would
    // never be heard, and a completed puzzle never opens again.
    if (auto* controller = Puzzles::Common::PuzzlesController::Instance(); controller && controller->ActivePuzzle() != this) return;
    const auto at = std::find(_start.pieces.begin(), _start.pieces.end(), mold);
    if (at == _start.pieces.end()) return;
    const Foundry9Rules::Tap& tap = _start.taps[static_cast<size_t>(at - _start.pieces.begin())];
    Vibration::TriggerSoft();
    SoundManager::PlayIfAny(turnSound);
    // The target starts from the angle rounded to a whole degree, so small float errors do not add
    // up over many taps; 270 plus a step of 90 wraps to 0. Each moving mould is blocked and
    // counted by itself, and the completion that brings _turning to 0 ends the tap.
    auto turn = [this, mold](Foundry9Mold* m, int32_t degrees) {
        engine::Vector3 to = m->transform()->LocalEulerAngles();
        to.y = static_cast<float>(Foundry9Rules::Wrap(Foundry9Rules::WholeDegrees(to.y) + degrees));
        m->inputBlock = true;
        ++_turning;
        m->_turn = engine::Tweens::LocalRotate(m->transform(), to, m->_turnDuration).SetEase(engine::Ease::InOutSine)
                       .OnComplete([this, m, mold, to] {
                           m->transform()->SetLocalEulerAngles(to);  // exactly on the step
                           m->inputBlock = false;
                           if (--_turning == 0) TurnEnded(mold);
                       });
    };
    turn(mold, tap.degrees);
    // Carried moulds take the pressed mould's step but keep their own _turnDuration. Their own
    // _carries are not followed, so a stack has to be listed in full on the mould that carries it.
    // A mould that lists itself is skipped here, having been turned already.
    for (const auto& carried : mold->_carries)
        if (Foundry9Mold* m = carried.Get(); m && m != mold) turn(m, tap.degrees);
}

// `pressed` is the tapped mould, whichever mould finished last. Because of the else, a tap that
// makes the first pour cannot make the casting too; that takes a later tap.
void Foundry9Puzzle::TurnEnded(Foundry9Mold* pressed) {
    RecordHintStep(pressed, nullptr);  // authors' --record-hints only
    // The pours in turn: the first until it runs, then the casting, which wins.
    if (!_firstPourDone) _firstPourDone = Plate3Check();
    else if (Plate4Check() && _state != PuzzleState::Completed) CompletePuzzle();
    pressed->onPlaced.Invoke();  // a hint being played back moves on
}

void Foundry9Puzzle::Restart() {
    for (Foundry9Mold* piece : _start.pieces) piece->_turn.Kill();  // before the base puts them back
    // Press drops taps while this is above 0, so a restart in mid-turn has to clear the count
    // along with the tweens.
    _turning = 0;
    ScenePuzzle::Restart();
}

void RegisterFoundry9Types() {
    engine::meta::Class<Foundry9Mold>("Foundry9Mold")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_foundry9Puzzle", &Foundry9Mold::_foundry9Puzzle)
        .Field("_carries", &Foundry9Mold::_carries)
        .Field("_turnAngle", &Foundry9Mold::_turnAngle)
        .Field("_turnDuration", &Foundry9Mold::_turnDuration);
    engine::meta::Class<Foundry9Puzzle>("Foundry9Puzzle")
        .Base<Puzzles::Common::ScenePuzzle>()
        .Field("OnPlate3Check", &Foundry9Puzzle::OnPlate3Check)
        .Field("OnPlate4Check", &Foundry9Puzzle::OnPlate4Check)
        .Field("molds", &Foundry9Puzzle::molds)
        .Field("mold2", &Foundry9Puzzle::mold2)
        .Field("mold3", &Foundry9Puzzle::mold3)
        .Field("mold4", &Foundry9Puzzle::mold4)
        .Field("turnSound", &Foundry9Puzzle::turnSound)
        .Method("Plate3Check", &Foundry9Puzzle::Plate3Check)
        .Method("Plate4Check", &Foundry9Puzzle::Plate4Check);
    Puzzles::Common::SolutionChecks::Register("Foundry9Puzzle", &Foundry9Puzzle::CheckLayout);
}

}  // namespace game
