// The light box's layout check. The ray is traced with the game's own rule against the box's
// colliders as the file places them (a box collider is four edges; a ray starting inside one
// does not meet it, as in the physics): the start must not already meet the first goal, and each
// hint list, its mirrors moved to the hinted places on their tracks, must bring the ray into a
// target with the first goal's colour.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/lensbox/LensBoxPuzzle.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace game {

namespace {

// Drops z: the whole trace runs in the world's xy plane.
engine::Vector2 Xy(const engine::Vector3& v) { return {v.x, v.y}; }
// Zero when the two are parallel, positive when b lies counter-clockwise from a.
float Cross(engine::Vector2 a, engine::Vector2 b) { return a.x * b.y - a.y * b.x; }

// Corners are world positions in order round the box, so each neighbouring pair is an edge. A
// plain wall has neither target nor mirror.
struct Box {
    std::array<engine::Vector2, 4> corners;
    LensBoxRayTarget* target = nullptr;
    LensBoxMirror* mirror = nullptr;
    // Counts the edges crossed going from p towards +x; an odd number means inside. For a unit
    // square and p at (0.5, 0.5) only the edge at x = 1 lies ahead, so inside flips once. The
    // first test skips horizontal edges, which would otherwise divide by zero.
    bool Contains(engine::Vector2 p) const {
        bool inside = false;
        for (size_t i = 0, j = 3; i < 4; j = i++) {
            const engine::Vector2 a = corners[i], b = corners[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    }
};

// The corners are copies taken at the time of the call, so the list must be built again after a
// mirror moves.
std::vector<Box> BoxesOf(const engine::GameObject& root) {
    std::vector<Box> boxes;
    for (auto* collider : root.GetComponentsInChildren<engine::BoxCollider2D>(true)) {
        // Tests the object's own switch, not its parents', so a box under a switched-off root
        // still counts.
        if (!collider->gameObject()->ActiveSelf() || !collider->Enabled()) continue;  // the file may build switched off
        const engine::Transform* t = collider->transform();
        const engine::Vector2 h = collider->Size() * 0.5f, o = collider->Offset();
        Box box;
        const engine::Vector2 local[4] = {{o.x - h.x, o.y - h.y}, {o.x - h.x, o.y + h.y}, {o.x + h.x, o.y + h.y}, {o.x + h.x, o.y - h.y}};
        for (size_t i = 0; i < 4; ++i) box.corners[i] = Xy(t->TransformPoint({local[i].x, local[i].y, 0.0f}));
        box.target = collider->GetComponent<LensBoxRayTarget>();
        // The target sits on the collider's own object, but the mirror is looked for on its direct
        // parent.
        if (const engine::Transform* parent = t->Parent()) box.mirror = parent->gameObject()->GetComponent<LensBoxMirror>();
        boxes.push_back(box);
    }
    return boxes;
}

/// The nearest box edge along the ray, with the edge's outward normal.
LensBoxHit Cast(const std::vector<Box>& boxes, engine::Vector2 origin, engine::Vector2 dir) {
    LensBoxHit best;
    float bestT = std::numeric_limits<float>::infinity();
    for (const Box& box : boxes) {
        if (box.Contains(origin)) continue;
        engine::Vector2 centre{0.0f};
        for (const auto& c : box.corners) centre += c * 0.25f;
        for (size_t i = 0; i < 4; ++i) {
            const engine::Vector2 a = box.corners[i], b = box.corners[(i + 1) % 4], e = b - a;
            const float denom = Cross(dir, e);
            if (std::fabs(denom) < 1e-9f) continue;
            // Solves origin + dir * t = a + e * s, with s between 0 and 1 on the edge. From (0, 0)
            // along (1, 0), the edge from (2, -1) to (2, 1) gives denom 2, t = 4 / 2 = 2 and s = 1
            // / 2, a hit at (2, 0).
            const float t = Cross(a - origin, e) / denom, s = Cross(a - origin, dir) / denom;
            // The small lower limit on t keeps a ray that starts on a face from meeting that same
            // face again.
            if (t <= 1e-6f || s < 0.0f || s > 1.0f || t >= bestT) continue;
            engine::Vector2 n = glm::normalize(engine::Vector2(e.y, -e.x));
            // Pointing the normal away from the centre makes it outward even when a mirrored
            // transform reverses the order of the corners.
            if (glm::dot(n, (a + b) * 0.5f - centre) < 0.0f) n = -n;
            bestT = t;
            best.hit = true;
            best.point = origin + dir * t;
            best.normal = n;
            best.target = box.target;
            best.mirror = box.mirror;
        }
    }
    return best;
}

// Hands the shared tracing rule this check's own Cast in place of a physics query, with reflection
// off the mirror's face and a colour change at coloured mirrors only.
LensBoxPath TraceFile(const LensBoxRay& ray, const std::vector<Box>& boxes) {
    LensBoxPath path;
    TraceLensBoxRay(
        Xy(ray.transform()->Position()), glm::normalize(Xy(ray.transform()->Right())), ray.StartColor(),
        [&](engine::Vector2 o, engine::Vector2 d) { return Cast(boxes, o, d); },
        [](LensBoxMirror* m, engine::Vector2 d, const LensBoxHit& h, engine::Vector2& r) {
            return ReflectOffFace(m->Face(), d, h.point, h.normal, r);
        },
        [](LensBoxMirror* m, engine::Color c) { return m->Colored() ? m->Color() : c; }, path);
    return path;
}

std::string Describe(const engine::Color& c) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", c.r, c.g, c.b, c.a);
}

}  // namespace

void LensBoxPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& box = static_cast<LensBoxPuzzle&>(puzzle);
    const LensBoxStart start = box.ReadStart(report.Sink());
    // Without a sound start, a target or a next goal there is no colour to compare with, so the
    // check ends here.
    if (start.broken || box._targets.empty()) return;
    const int goal = box.NextTarget();
    if (goal < 0) return;
    const engine::Color want = box._targets[static_cast<size_t>(goal)].RayColor;

    // Saved before any hint is applied, in the order of start.mirrors, because putBack matches the
    // two lists by index.
    std::vector<engine::Vector3> home;
    for (LensBoxMirror* mirror : start.mirrors) home.push_back(mirror->transform()->Position());
    const auto putBack = [&] {
        for (size_t i = 0; i < start.mirrors.size(); ++i) start.mirrors[i]->transform()->SetPosition(home[i]);
    };

    // Traced before the hints move anything, so this is the layout the player starts with.
    const LensBoxPath first = TraceFile(*start.ray, BoxesOf(*box.gameObject()));
    if (first.escaped) report.Problem(start.ray, "_ray", "the ray leaves the box from the start layout; close it with walls");
    if (first.target && first.color == want)
        report.Problem(&box, fmt::format("_targets[{}]", goal), "the start layout already sends the ray home");

    for (auto* manager : box.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        if (manager->HintCount() == 0) continue;
        // Stays true only when every hint in the list could be applied; a list that stops halfway
        // is not traced, so it gets no second report about where the ray ends.
        bool moved = true;
        for (int h = 0; h < manager->HintCount() && moved; ++h) {
            const auto* hint = manager->GetHint(h);
            auto* mirror = hint ? dynamic_cast<LensBoxMirror*>(hint->target.Get()) : nullptr;
            if (!mirror) {
                if (hint && hint->target) report.Problem(hint, "target", "names no mirror of this box");
                moved = false;
                break;
            }
            const engine::Vector2 want2 = Xy(hint->transform()->Position());
            const engine::Vector3 onTrack = mirror->OnTrack(want2);
            if (glm::distance(Xy(onTrack), want2) > LensBoxPuzzle::kHintReach) {
                report.Problem(hint, "transform.position", "lies off the mirror's track");
                moved = false;
                break;
            }
            // Hints apply in order on top of one another, so of two hints for one mirror the later
            // place stands.
            mirror->transform()->SetPosition(onTrack);
        }
        if (moved) {
            // The boxes are gathered afresh because the mirrors' colliders have moved with them.
            const LensBoxPath end = TraceFile(*start.ray, BoxesOf(*box.gameObject()));
            if (!end.target || end.color != want)
                report.Problem(manager, "children",
                               end.target ? fmt::format("the hints bring a ray of colour {} home, the goal asks for {}",
                                                        Describe(end.color), Describe(want))
                                          : "the hints leave the ray short of every target");
        }
        // Also reached when a hint was rejected, since break leaves only the inner loop. The next
        // manager's hints therefore begin from the start layout, and the mirrors end where the
        // file put them.
        putBack();
    }
}

}  // namespace game
