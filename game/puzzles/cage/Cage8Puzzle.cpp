/*
 * Runs the colour grid in the scene: it reads discs, cells and arrows from the puzzle's children,
 * turns arrow taps into moves and detects the win. Awake stores the result of ReadStart, whose
 * child order decides which bit each disc and cell owns. A tap goes from Click through Press to
 * Move, which packs the discs' colours into 16 bits, lets Cage8Rules::Shift compute the new grid
 * and paints it back. The discs' own colours are the only record of the current grid. A layout
 * marked broken ignores moves.
 */
#include "game/puzzles/cage/Cage8Puzzle.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Renderer.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"

#include <fmt/format.h>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleState;

namespace {
// The colour is a registered integer field, so it can hold a value outside the enum; code that
// indexes or packs colours relies on this test or on a bounds check.
bool KnownColor(Cage8Color c) { return c == Cage8Color::red || c == Cage8Color::green; }

void CheckColor(const engine::GameObject* object, const char* key, Cage8Color c, size_t shown, const char* list,
                std::vector<engine::FieldProblem>& out) {
    if (!KnownColor(c)) out.push_back({object, key, fmt::format("{} is neither red (0) nor green (1)", static_cast<int>(c))});
    // An empty list is accepted and means no tinting; a list of one is reported, since green would
    // index past its end.
    if (shown != 0 && shown < 2) out.push_back({object, list, "needs a colour for red and one for green"});
}
}  // namespace

// ---- discs and cells ----

void ShowColorMark(const std::vector<engine::Ref<engine::GameObject>>& marks, Cage8Color color) {
    // At most one mark stays active. A colour with no entry in the list matches no index, so all
    // the marks are hidden.
    for (size_t i = 0; i < marks.size(); ++i)
        if (auto* mark = marks[i].Get()) mark->SetActive(i == static_cast<size_t>(color));
}

void Cage8Circle::Awake() {
    PuzzleItem::Awake();
    _renderer = Puzzles::Common::RendererWrap(gameObject()->GetComponentInChildren<engine::Renderer>(true));
    // An unknown colour falls back to red before anything is shown. The renderer must already be
    // wrapped here, because ChangeColor paints through it.
    if (!KnownColor(color)) color = Cage8Color::red;
    ChangeColor(color);  // so the picture matches
    // The colour the disc wakes with becomes the one SetStartValues restores, replacing whatever
    // startColor held before.
    startColor = color;
}

void Cage8Circle::ChangeColor(Cage8Color c) {
    color = c;
    const auto i = static_cast<size_t>(c);
    // A missing renderer or a short colour list skips only the tint; the stored colour and the
    // mark still change, so the puzzle's logic does not depend on the picture.
    if (_renderer.Valid() && i < circleColors.size())
        _renderer.SetColor(Puzzles::Common::Constants::kMaterialColorPropName, circleColors[i]);
    ShowColorMark(marks, c);
}

void Cage8Circle::CheckFields(std::vector<engine::FieldProblem>& out) const {
    CheckColor(gameObject(), "Cage8Circle.color", color, circleColors.size(), "Cage8Circle.circleColors", out);
}

void Cage8Cell::Awake() {
    PuzzleItem::Awake();
    // A negative colour becomes a huge index after the cast, so the single upper bound check below
    // covers both ends.
    const auto i = static_cast<size_t>(color);
    Puzzles::Common::RendererWrap pad(gameObject()->GetComponentInChildren<engine::Renderer>(true));
    if (pad.Valid() && i < cellColors.size()) pad.SetColor(Puzzles::Common::Constants::kMaterialColorPropName, cellColors[i]);
    ShowColorMark(marks, color);
}

void Cage8Cell::CheckFields(std::vector<engine::FieldProblem>& out) const {
    CheckColor(gameObject(), "Cage8Cell.color", color, cellColors.size(), "Cage8Cell.cellColors", out);
}

// ---- arrows ----

std::optional<Cage8Move> Cage8Arrow::Move() const {
    const auto dir = Cage8Rules::DirectionOf(direction);
    // Both halves must be valid before a move exists; callers use the empty result to skip the
    // arrow.
    if (!dir || index < 0 || index >= Cage8Rules::kSize) return std::nullopt;
    return Cage8Move{*dir, index};
}

void Cage8Arrow::Click() {
    // During a tutorial the manager may refuse this arrow. Without a manager instance the tap goes
    // on to the normal input check.
    if (Puzzles::Common::IsTutorialActive())
        if (auto* tm = TutorialManager::Instance(); tm && !tm->CanClickPuzzleItem(this)) return;
    if (!InputAllowed()) return;
    // An explicitly assigned puzzle wins over the owner found through the hierarchy; if neither
    // gives a Cage8Puzzle, the tap does nothing.
    if (auto* puzzle = _cage8Puzzle ? _cage8Puzzle.Get() : dynamic_cast<Cage8Puzzle*>(OwnerPuzzle())) puzzle->Press(this);
}

void Cage8Arrow::CheckFields(std::vector<engine::FieldProblem>& out) const {
    if (!Cage8Rules::DirectionOf(direction))
        out.push_back({gameObject(), "Cage8Arrow.direction",
                       fmt::format("({}, {}) is not up (0, 1), down (0, -1), right (1, 0) or left (-1, 0)", direction.x, direction.y)});
    if (index < 0 || index >= Cage8Rules::kSize)
        out.push_back({gameObject(), "Cage8Arrow.index", fmt::format("{} is outside the grid's rows and columns 0..3", index)});
}

// ---- the puzzle ----

Cage8Start Cage8Puzzle::ReadStart(const ProblemSink& problem) const {
    Cage8Start start;
    const auto circles = gameObject()->GetComponentsInChildren<Cage8Circle>(true);
    const auto cells = gameObject()->GetComponentsInChildren<Cage8Cell>(true);
    if (circles.size() != Cage8Rules::kDiscs) {
        problem(this, "_circles", fmt::format("{} discs below the puzzle; the grid holds 16", circles.size()));
        start.broken = true;
    }
    if (cells.size() != Cage8Rules::kDiscs) {
        problem(this, "_cells", fmt::format("{} cells below the puzzle; the grid holds 16", cells.size()));
        start.broken = true;
    }
    // Bounded by both the grid size and the number found, so surplus discs are ignored and missing
    // ones leave null entries. The count check above has already marked either case broken.
    for (size_t i = 0; i < Cage8Rules::kDiscs && i < circles.size(); ++i) {
        start.circles[i] = circles[i];
        // Read from the file's colour: the check runs on puzzles that never woke.
        const Cage8Color c = circles[i]->color;
        if (!KnownColor(c)) {
            problem(circles[i], "color", "is neither red nor green");
            start.broken = true;
        }
        // Disc i owns bit i in row-major order: a green disc in row 1, column 2 is child 6 and
        // adds 64. Cells use the same numbering, so a win is a plain comparison of two integers.
        if (c == Cage8Color::green) start.startGrid |= static_cast<uint16_t>(1u << i);
    }
    for (size_t i = 0; i < Cage8Rules::kDiscs && i < cells.size(); ++i) {
        start.cells[i] = cells[i];
        if (!KnownColor(cells[i]->color)) {
            problem(cells[i], "color", "is neither red nor green");
            start.broken = true;
        }
        if (cells[i]->color == Cage8Color::green) start.target |= static_cast<uint16_t>(1u << i);
    }
    for (auto* arrow : gameObject()->GetComponentsInChildren<Cage8Arrow>(true)) {
        start.arrows.push_back(arrow);
        // Reported without marking the grid broken: the other arrows stay usable, and Press
        // ignores one that has no move.
        if (!arrow->Move()) problem(arrow, "direction", "the arrow makes no move of the grid (direction or index)");
        if (arrow->_cage8Puzzle && arrow->_cage8Puzzle.Get() != this)
            problem(arrow, "_cage8Puzzle", "names another puzzle than the one it stands in");
    }
    if (start.arrows.empty()) {
        problem(this, "children", "the grid has no arrows, so it can never be moved");
        start.broken = true;
    }
    return start;
}

void Cage8Puzzle::Awake() {
    _start = ReadStart(Puzzles::Common::LogLayoutProblem);
}

uint16_t Cage8Puzzle::Grid() const {
    uint16_t grid = 0;
    // Null entries, possible in a broken layout, count as red here instead of being dereferenced.
    for (size_t i = 0; i < Cage8Rules::kDiscs; ++i)
        if (const Cage8Circle* c = _start.circles[i]; c && c->color == Cage8Color::green) grid |= static_cast<uint16_t>(1u << i);
    return grid;
}

void Cage8Puzzle::Press(Cage8Arrow* arrow) {
    // A broken grid stays inert, and closable: the level closes puzzles, not the puzzle.
    const auto move = arrow->Move();
    // Input limits belong here and not in Move, which tests only for a broken grid and can
    // therefore also run while input is blocked.
    if (_start.broken || !move || globalInputBlock || _state == PuzzleState::Completed) return;
    Move(*move);
    if (clickSound)
        if (auto* sound = SoundManager::Instance()) sound->PlaySound(clickSound, 0.0f, 1.0f);
    RecordHintStep(arrow, nullptr);  // authors' --record-hints only
    // Invoked after Move, so listeners find the grid already shifted and, if this tap won, the
    // puzzle completed.
    arrow->onPlaced.Invoke();        // a hint being played back moves on
}

void Cage8Puzzle::Move(Cage8Move move) {
    // This test also protects the loop below, which dereferences all 16 disc pointers; in an
    // incomplete layout some of them are null.
    if (_start.broken) return;
    Vibration::TriggerSoft();
    // The whole new grid is computed before the first disc is repainted, because Grid reads the
    // discs' live colours. Disc objects stay where they are; only their colours travel.
    const uint16_t grid = Cage8Rules::Shift(Grid(), move);
    for (size_t i = 0; i < Cage8Rules::kDiscs; ++i)
        _start.circles[i]->ChangeColor((grid >> i) & 1u ? Cage8Color::green : Cage8Color::red);
    // Only a move wins: a grid authored already matching waits for one.
    if (grid == _start.target && _state != PuzzleState::Completed) CompletePuzzle();
}

void RegisterCage8Types() {
    engine::meta::Enum<Cage8Color>("Cage8Color").Value("red", Cage8Color::red).Value("green", Cage8Color::green);
    engine::meta::Class<Cage8Circle>("Cage8Circle")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("startColor", &Cage8Circle::startColor)
        .Field("color", &Cage8Circle::color)
        .Field("circleColors", &Cage8Circle::circleColors)
        .Field("marks", &Cage8Circle::marks);
    engine::meta::Class<Cage8Cell>("Cage8Cell")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("color", &Cage8Cell::color)
        .Field("cellColors", &Cage8Cell::cellColors)
        .Field("marks", &Cage8Cell::marks);
    engine::meta::Class<Cage8Arrow>("Cage8Arrow")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_cage8Puzzle", &Cage8Arrow::_cage8Puzzle)
        .Field("direction", &Cage8Arrow::direction)
        .Field("index", &Cage8Arrow::index);
    engine::meta::Class<Cage8Puzzle>("Cage8Puzzle").Base<Puzzles::Common::ScenePuzzle>().Field("clickSound", &Cage8Puzzle::clickSound);
    // Ties the layout check to the type name, so the shared checking code can find it without
    // knowing this class.
    Puzzles::Common::SolutionChecks::Register("Cage8Puzzle", &Cage8Puzzle::CheckLayout);
}

}  // namespace game
