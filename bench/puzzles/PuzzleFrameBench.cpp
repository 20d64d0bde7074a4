// One frame of an open puzzle of 100 pieces on a 10 x 10 grid, each with a control (knobs,
// rollers, colour toggles, emission switches): a finger turns a knob and slides a roller, a tap
// turns a piece and the four beside it, the puzzle checks for a win, its countdown runs and
// the runtime steps the frame. The binary counts heap allocations with its own operator new;
// the kit's frame must make none. With tactile response on, the controls' ticks also write the
// haptics diagnostic line (at most once in six frames), and the log's line storage allocates:
// that run reports its figure, the run with tactile response off must show zero.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/level/LevelTypes.h"
#include "game/persistence/SettingsManager.h"
#include "game/puzzles/common/Field.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/puzzles/common/PuzzlesController.h"
#include "game/puzzles/common/PuzzlesTypes.h"
#include "game/puzzles/controls/ColorToggle.h"
#include "game/puzzles/controls/ControlsTypes.h"
#include "game/puzzles/controls/Knob.h"
#include "game/puzzles/controls/Roller.h"
#include "game/puzzles/controls/SwitchEmissionColor.h"

#include "bench/CountAllocations.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>


using namespace engine;
using namespace Puzzles::Common;
using namespace Puzzles::Controls;

namespace {

template <typename T>
T& FieldOf(Object* o, const char* cls, const char* name) {
    return *static_cast<T*>(meta::Registry::Get().FindClass(cls)->FindField(name)->access(o));
}

struct Piece : PuzzleItem {
    void Configure(int states, int target) {
        _statesLimit = states;
        _targetState = target;
    }
};
struct Square : GridCell<Piece> {};
struct Board : GridField<Square, Piece> {
    void Shape(int columns) { _fixedColumns = columns; }
};

// A tap turns a piece and the four beside it on by one state; won when all are home.
class LightsPuzzle : public Puzzle {
public:
    Board* board = nullptr;
    void Press(int index) {
        Square* cell = board->CellAt(index);
        Turn(cell);
        for (Square* n : board->Neighbours(cell)) Turn(n);
        StateCheck();
    }

private:
    static void Turn(Square* cell) {
        Piece* p = cell->Item();
        p->SetState(p->State() + 1);
        p->isPlaced = p->State() == p->TargetState();
    }
};

struct Finger final : IInteract {
    Vector2 pos{0.0f};
    Vector2 PointerPos() const override { return pos; }
    engine::Camera* Camera() const override { return nullptr; }
};

struct World {
    LightsPuzzle* puzzle = nullptr;
    Knob* knob = nullptr;
    Roller* roller = nullptr;
    std::shared_ptr<Material> lamp = Material::Copy(*Material::Default());

    explicit World(bool tactile) {
        Runtime::Get().Reset();
        Input::Reset();
        ui::EventSystem::Current().Reset();
        Log::SetEcho(false);
        Screen::Set(1920, 1080, 100.0f);
        PlayerPrefs::OpenInMemory();
        scene::RegisterTypes();
        physics::RegisterTypes();
        game::level::RegisterTypes();
        Puzzles::Common::RegisterTypes();
        Puzzles::Controls::RegisterTypes();
        Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("Bench"));
        game::SettingsManager::CreateInstance(true)->SetTactileResponse(tactile);

        GameObject::CreateUI("PuzzlesController")->AddComponent<PuzzlesController>();
        auto* root = GameObject::Create("Lights");
        root->SetActive(false);
        puzzle = root->AddComponent<LightsPuzzle>();
        auto* board = GameObject::Create("Board", root->transform())->AddComponent<Board>();
        puzzle->board = board;
        for (int i = 0; i < 100; ++i) {
            auto* cell = GameObject::Create("Cell", board->transform())->AddComponent<Square>();
            cell->SetIndexForAuthoring(i);
            board->MutableCells().emplace_back(cell);
            auto* go = GameObject::Create("Piece", cell->transform());
            auto* piece = go->AddComponent<Piece>();
            piece->Configure(4, i == 99 ? 4 : 0);  // the last one can never be home: no win
            piece->isPlaced = i != 99;
            cell->SetItem(piece);
            switch (i % 4) {
                case 0: FieldOf<bool>(go->AddComponent<Knob>(), "Knob", "_2d") = true; break;
                case 1: go->AddComponent<Roller>(); break;
                case 2: {
                    go->AddComponent<MeshRenderer>();
                    auto* toggle = go->AddComponent<ColorToggle>();
                    FieldOf<std::vector<Color>>(toggle, "ColorToggle", "_statesColors") = {
                        {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
                    break;
                }
                default: {
                    auto* sw = go->AddComponent<SwitchEmissionColor>();
                    sw->TargetMaterial = lamp;
                    sw->Colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
                }
            }
        }
        board->Shape(10);
        board->Layout();
        root->SetActive(true);
        knob = board->CellAt(0)->Item()->gameObject()->GetComponent<Knob>();
        roller = board->CellAt(1)->Item()->gameObject()->GetComponent<Roller>();

        auto* activator = GameObject::Create("Activator")->AddComponent<PuzzleActivator>();
        activator->SetTemplate(puzzle);
        PuzzlesController::Instance()->ShowPuzzle(activator);
        puzzle->Countdown().Start(1.0e6f);
        puzzle->Lives().Reset(3);
        Runtime::Get().Tick(1.0f / 60.0f);
    }
    ~World() {
        StopAllRoutines();
        Tweens::KillAll();
        Runtime::Get().Reset();
    }
};

void BM_PuzzleFrame100Pieces(benchmark::State& state) {
    const bool tactile = state.range(0) != 0;
    World world(tactile);
    uint64_t logLines = 0;
    const uint64_t listener = Log::AddListener([&logLines](LogLevel, std::string_view) { ++logLines; });
    Finger knobFinger, rollerFinger;
    knobFinger.pos = {0.0f, 100.0f};
    world.knob->DragStart(knobFinger);
    world.roller->DragStart(rollerFinger);
    int frame = 0;
    auto step = [&] {
        const float a = 0.05f * static_cast<float>(frame);
        knobFinger.pos = {100.0f * std::sin(a), 100.0f * std::cos(a)};  // round and round
        world.knob->DragMove(knobFinger);
        rollerFinger.pos.y = 120.0f * std::sin(0.03f * static_cast<float>(frame));
        world.roller->DragMove(rollerFinger);
        world.puzzle->Press(frame % 100);
        Runtime::Get().Tick(1.0f / 60.0f);
        ++frame;
    };
    for (int i = 0; i < 600; ++i) step();  // warm: every pool and buffer has its size
    const uint64_t before = bench::Allocations();
    const uint64_t linesBefore = logLines;
    for (auto _ : state) step();
    const double frames = static_cast<double>(state.iterations());
    const double perFrame = static_cast<double>(bench::Allocations() - before) / frames;
    Log::RemoveListener(listener);
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["log_lines_per_frame"] = static_cast<double>(logLines - linesBefore) / frames;
    if (!world.puzzle->Countdown().Running()) state.SkipWithError("the countdown stopped");
    if (!tactile && perFrame > 0.0) state.SkipWithError("a frame of the puzzle allocated");
}
BENCHMARK(BM_PuzzleFrame100Pieces)->ArgName("tactile")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
