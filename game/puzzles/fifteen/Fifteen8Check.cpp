/*
 * Turns a puzzle's colliders into a grid of whole cells and reports layouts that are malformed or
 * cannot be won. Inspect builds one Fifteen8Board from the blocks, walls and exit, returns early
 * when the model would be unsound, and then lets Solve search it and replays the hints on it. Both
 * go through Push, which asks Taken about the cells ahead, so search and hints follow the same
 * sliding rule. Walls and blocks keep their start cells throughout; a State holds the offsets and
 * is the part that changes. The bounds must enclose everything before Push runs, because leaving
 * them is what ends an unstopped slide.
 */
#include "game/puzzles/fifteen/Fifteen8Check.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/fifteen/Fifteen8Puzzle.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace game {

namespace {

// Solve tries the directions in this order for each block, so it also decides which escape is
// found first.
constexpr int kDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
const char* DirName(int dx, int dy) { return dx > 0 ? "right" : dx < 0 ? "left" : dy > 0 ? "up" : "down"; }

// The cells a box collider covers, in the board's local units: those whose square it overlaps.
Fifteen8Board::Box CellsOf(const engine::BoxCollider& box, const engine::Transform& board) {
    const engine::Transform* t = box.transform();
    // The centre goes through world space into the board's space, because the collider may sit on
    // a nested object with its own offset.
    const engine::Vector3 centre = board.InverseTransformPoint(t->TransformPoint(box.Center()));
    // Dividing by the board's scale cancels any scaling both share: a box of size 1 scaled by 100
    // on a board scaled by 100 is still one cell wide.
    const engine::Vector3 scale = t->LossyScale() / board.LossyScale();
    const float hx = std::fabs(box.Size().x * scale.x) / 2, hy = std::fabs(box.Size().y * scale.y) / 2;
    // Cell x is covered when its square (x - 0.5, x + 0.5) overlaps (c - h, c + h).
    // Edges far off any board (or not finite, from hostile sizes) are pinned before they become cells.
    auto cell = [](float edge) {
        // Converting a float outside int's range is undefined, hence the limit before the cast.
        constexpr float kFar = 1.0e6f;
        return static_cast<int>(std::isfinite(edge) ? std::clamp(edge, -kFar, kFar) : kFar);
    };
    // Both edges are exclusive, so a box that only touches a cell's border does not cover it. With
    // c = 0.5 and h = 1, lo gives floor(-1) + 1 = 0 and hi gives ceil(2) - 1 = 1, which is cells 0
    // to 1.
    auto lo = [&](float c, float h) { return cell(std::floor(c - h - 0.5f)) + 1; };
    auto hi = [&](float c, float h) { return cell(std::ceil(c + h + 0.5f)) - 1; };
    Fifteen8Board::Box out{lo(centre.x, hx), lo(centre.y, hy), hi(centre.x, hx), hi(centre.y, hy)};
    // A box of no width on a border covers nothing: c = 0.5 and h = 0 give lo = 1 and hi = 0. It
    // is widened to one cell, since x1 < x0 would read as an empty box.
    if (out.x1 < out.x0) out.x1 = out.x0;
    if (out.y1 < out.y0) out.y1 = out.y0;
    return out;
}

// Bounds with x1 < x0 are still empty, and the first box replaces them; merging instead would drag
// cell (0, 0) into every board.
void Grow(Fifteen8Board::Box& bounds, const Fifteen8Board::Box& b) {
    if (bounds.x1 < bounds.x0) {
        bounds = b;
        return;
    }
    bounds = {std::min(bounds.x0, b.x0), std::min(bounds.y0, b.y0), std::max(bounds.x1, b.x1), std::max(bounds.y1, b.y1)};
}

// Corners are inclusive, so boxes that share a cell overlap and neighbours do not: 0..1 against
// 2..3 fails on 2 <= 1.
bool Overlap(const Fifteen8Board::Box& a, const Fifteen8Board::Box& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

}  // namespace

// Tells whether a wall or a block other than `self` holds the cell. Leaving `self` out lets a
// block several cells long move into cells it covers itself.
bool Fifteen8Board::Taken(const State& state, int self, int x, int y) const {
    for (const auto& w : walls)
        if (w.Covers(x, y)) return true;
    for (int b = 0; b < static_cast<int>(blocks.size()); ++b) {
        if (b == self) continue;
        const auto& box = blocks[static_cast<size_t>(b)];
        // The cell is shifted back by the block's offset rather than moving the box: a block
        // starting on 2..3 with offset 1 holds cell 4, because 4 - 1 = 3 is covered.
        if (box.Covers(x - state[2 * b], y - state[2 * b + 1])) return true;
    }
    return false;
}

// Exactly one of dx and dy must be 1 or -1. With a wall at x = 3, a one-cell block at 0 pushed
// right takes cells 1 and 2, finds 3 taken and returns cells = 2.
Fifteen8Board::Slide Fifteen8Board::Push(const State& state, int block, int dx, int dy) const {
    Slide out;
    const Box& box = blocks[static_cast<size_t>(block)];
    Box at{box.x0 + state[2 * block], box.y0 + state[2 * block + 1], box.x1 + state[2 * block], box.y1 + state[2 * block + 1]};
    for (;;) {
        // The row or column of cells the block's leading edge moves into.
        bool blocked = false;
        const int ex = dx > 0 ? at.x1 + 1 : dx < 0 ? at.x0 - 1 : 0;
        const int ey = dy > 0 ? at.y1 + 1 : dy < 0 ? at.y0 - 1 : 0;
        if (dx != 0)
            for (int y = at.y0; y <= at.y1 && !blocked; ++y) blocked = Taken(state, block, ex, y);
        else
            for (int x = at.x0; x <= at.x1 && !blocked; ++x) blocked = Taken(state, block, x, ey);
        if (blocked) break;
        at = {at.x0 + dx, at.y0 + dy, at.x1 + dx, at.y1 + dy};
        ++out.cells;
        out.moved = true;
        // Passing the exit is noted but does not stop the slide, so the block still ends at the
        // next obstacle and `cells` counts the whole run.
        if (block == winBlock && Overlap(at, exit)) out.passesExit = true;
        // The walls lie inside the bounds, so a block wholly outside has none left ahead; without
        // this exit the loop would not end.
        if (!Overlap(at, bounds)) {
            out.offBoard = true;
            break;
        }
    }
    return out;
}

// Breadth-first search in which one depth is one push, so the first depth that wins is the fewest
// pushes. `exhausted` means the state limit was passed: -1 with it set proves nothing, while -1
// without it means every reachable layout was tried.
int Fifteen8Board::Solve(size_t stateLimit, bool* exhausted, Escape* escape) const {
    const int n = static_cast<int>(blocks.size());
    State start(static_cast<size_t>(2 * n), 0);
    // The offsets' raw bytes serve as the hash key; all states have the same length, so equal
    // bytes mean equal layouts.
    auto key = [](const State& s) { return std::string(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(int16_t)); };
    std::unordered_set<std::string> seen{key(start)};
    std::vector<State> frontier{start}, next;
    *exhausted = false;
    // Level by level; a level that wins is still finished, so a block that can fall off the
    // board from the start is always found.
    for (int depth = 1; !frontier.empty(); ++depth) {
        bool won = false;
        next.clear();
        for (const auto& state : frontier)
            for (int b = 0; b < n; ++b)
                for (const auto& d : kDirs) {
                    const Slide slide = Push(state, b, d[0], d[1]);
                    if (slide.offBoard) {
                        // Only the first escape is kept. Such a push leads to no new state and
                        // does not count as a win, even if it passed the exit on the way.
                        if (escape->block < 0) *escape = {b, DirName(d[0], d[1])};
                        continue;
                    }
                    won = won || slide.passesExit;
                    // Once this level has won, no deeper level will run, so new states are no
                    // longer stored; the loops go on only to look for escapes.
                    if (!slide.moved || won) continue;
                    State moved = state;
                    moved[static_cast<size_t>(2 * b)] += static_cast<int16_t>(d[0] * slide.cells);
                    moved[static_cast<size_t>(2 * b + 1)] += static_cast<int16_t>(d[1] * slide.cells);
                    if (seen.insert(key(moved)).second) next.push_back(std::move(moved));
                    if (seen.size() > stateLimit) {
                        *exhausted = true;
                        return -1;
                    }
                }
        if (won) return depth;
        frontier.swap(next);
    }
    return -1;
}

// Problems with single blocks are collected in `ok` so that one run can report several, while a
// missing part that later steps depend on returns at once.
void Fifteen8Check::Inspect(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report, bool search) {
    const auto items = puzzle.gameObject()->GetComponentsInChildren<Fifteen8Item>(true);
    if (items.empty()) {
        report.Problem(&puzzle, "Fifteen8Item", "the puzzle has no blocks");
        return;
    }
    const engine::Transform* board = items.front()->transform()->Parent();
    const auto targets = puzzle.gameObject()->GetComponentsInChildren<Fifteen8Target>(true);
    if (targets.empty()) {
        report.Problem(&puzzle, "Fifteen8Target", "the puzzle has no exit target");
        return;
    }
    const Fifteen8Target* target = targets.front();
    Fifteen8Board model;
    bool ok = true;
    std::vector<const Fifteen8Item*> blocks;
    for (const auto* item : items) {
        const auto* box = item->GetComponent<engine::BoxCollider>();
        if (item->transform()->Parent() != board) {
            report.Problem(item, "parent", "every block of a puzzle sits on one board (the first block's parent)");
            ok = false;
        } else if (!box || !item->GetComponent<engine::Rigidbody>()) {
            report.Problem(item, box ? "Rigidbody" : "BoxCollider", "a block needs a BoxCollider and a Rigidbody");
            ok = false;
        } else {
            // `blocks` and `model.blocks` grow together, so one index names the same block in
            // both, in the states and in the escape.
            blocks.push_back(item);
            model.blocks.push_back(CellsOf(*box, *board));
            Grow(model.bounds, model.blocks.back());
            if (item == target->WinItem()) model.winBlock = static_cast<int>(model.blocks.size()) - 1;
        }
    }
    if (!ok) return;
    for (const auto* box : board->gameObject()->GetComponentsInChildren<engine::BoxCollider>(true)) {
        // Hints and triggers stop nothing, as in the game's collisions.
        if (box->IsTrigger() || box->GetComponent<Puzzles::Common::PuzzleHint>() ||
            box->gameObject()->GetComponentInParent<Fifteen8Item>())
            continue;
        model.walls.push_back(CellsOf(*box, *board));
        Grow(model.bounds, model.walls.back());
    }
    const auto* exitBox = target->GetComponent<engine::BoxCollider>();
    if (!target->WinItem() || model.winBlock < 0) {
        report.Problem(target, "_winItem", target->WinItem() ? "names a block of another board" : "names no block");
        return;
    }
    if (!exitBox || !exitBox->IsTrigger()) {
        report.Problem(target, "BoxCollider", "the exit needs a trigger BoxCollider");
        return;
    }
    model.exit = CellsOf(*exitBox, *board);
    Grow(model.bounds, model.exit);
    // Reports each block at most once for walls, and each overlapping pair once, because the inner
    // loop starts at b + 1.
    for (size_t b = 0; b < blocks.size(); ++b) {
        for (const auto& wall : model.walls)
            if (Overlap(model.blocks[b], wall)) {
                report.Problem(blocks[b], "position", "the block starts inside a wall");
                ok = false;
                break;
            }
        for (size_t o = b + 1; o < blocks.size(); ++o)
            if (Overlap(model.blocks[b], model.blocks[o])) {
                report.Problem(blocks[o], "position", fmt::format("the block starts on '{}'", blocks[b]->gameObject()->Name()));
                ok = false;
            }
    }
    // Push tests the exit only after a step, so a win block already standing there would not be
    // seen as having won.
    if (Overlap(model.blocks[static_cast<size_t>(model.winBlock)], model.exit)) {
        report.Problem(target, "_winItem", "the win block starts on the exit");
        ok = false;
    }
    if (!ok || !search) return;

    bool exhausted = false;
    Fifteen8Board::Escape escape;
    const int fewest = model.Solve(kStateLimit, &exhausted, &escape);
    if (escape.block >= 0)
        report.Problem(blocks[static_cast<size_t>(escape.block)], "position",
                       fmt::format("nothing stops the block sliding {} off the board", escape.direction));
    // Reported only when the search ran to its end; a search cut by the limit leaves the question
    // open.
    if (fewest < 0 && !exhausted)
        report.Problem(target, "_winItem", "the win block cannot reach the exit from the start layout");

    // Drag hints: each names a block and the cell it slides to (the hint's position).
    for (const auto* manager : puzzle.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        // Each manager's hints are replayed from the start layout, and replay stops at the first
        // win, so hints after it are not checked.
        Fifteen8Board::State state(2 * blocks.size(), 0);
        bool won = false;
        for (int i = 0; i < manager->HintCount() && !won; ++i) {
            const auto* hint = manager->GetHint(i);
            if (!hint || !hint->target) return;  // the shared checks name a hint without a piece
            // A piece that is not a Fifteen8Item casts to null, which is not in the list, so it is
            // reported like a block of another board.
            const auto it = std::find(blocks.begin(), blocks.end(), dynamic_cast<const Fifteen8Item*>(hint->target.Get()));
            if (it == blocks.end()) {
                report.Problem(hint, "target", "names no block of this board");
                return;
            }
            const int b = static_cast<int>(it - blocks.begin());
            const engine::Vector3 to = board->InverseTransformPoint(hint->transform()->Position());
            // Distance from the block's present lowest cell to the hint's rounded cell: a hint at
            // x = 5.1 for a block with x0 = 2 and offset 1 gives 5 - 2 - 1 = 2.
            const int tx = static_cast<int>(std::lround(to.x)) - model.blocks[b].x0 - state[2 * b];
            const int ty = static_cast<int>(std::lround(to.y)) - model.blocks[b].y0 - state[2 * b + 1];
            const int dx = (tx > 0) - (tx < 0), dy = (ty > 0) - (ty < 0);
            // A hint must lie along exactly one axis; a diagonal or zero move gets an empty Slide
            // and fails the test below.
            const auto slide = (dx == 0) != (dy == 0) ? model.Push(state, b, dx, dy) : Fifteen8Board::Slide{};
            const int asked = std::abs(tx) + std::abs(ty);
            // The hint must name the cell where the slide stops, except that a slide passing the
            // exit may overrun it: with 4 cells slid, a hint 3 cells away is accepted and one 5
            // away is not.
            if (!slide.moved || (slide.cells != asked && !(slide.passesExit && asked <= slide.cells))) {
                report.Problem(hint, "position",
                               fmt::format("step {}: '{}' cannot slide to the hint's cell", i, hint->target->gameObject()->Name()));
                return;
            }
            // The block advances by the full slide, not by the distance asked, so the next hint
            // starts from where the block would really stop.
            state[2 * b] += static_cast<int16_t>(dx * slide.cells);
            state[2 * b + 1] += static_cast<int16_t>(dy * slide.cells);
            won = slide.passesExit;
        }
        if (!won && manager->HintCount() > 0)
            report.Problem(manager, "children", "the hints end before the win block reaches the exit");
    }
}

}  // namespace game
