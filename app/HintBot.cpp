#include "app/HintBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/economy/CurrencyManager.h"
#include "game/level/CinematicScene.h"
#include "game/level/Clickable.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/level/TutorialManager.h"
#include "game/menus/HUD.h"
#include "game/persistence/PrefKeys.h"
#include "game/startup/UIMainController.h"
#include "game/tutorial/ClickSteps.h"
#include "game/tutorial/PuzzleSteps.h"
#include "game/tutorial/StepSupport.h"
#include "game/tutorial/UITutorialFingers.h"
#include "game/windows/BaseWindow.h"
#include "game/windows/WindowsManager.h"
#include "game/core/Managers.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIPaths.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {
HintBot* gActive = nullptr;

constexpr float kSettle = 0.6f;           // seconds after an action before the next
constexpr float kIdleLimit = 20.0f;       // a step that shows nothing for this long fails
constexpr float kProgressLimit = 90.0f;   // no new step for this long fails
constexpr float kLevelStartLimit = 60.0f; // the level must be playing by then
constexpr int kActionsPerStepLimit = 12;  // the same step answered this often without moving on
constexpr float kNewPathDistance = 12.0f;  // pixels a hand path's start moves for a new move
constexpr float kCutSceneLimit = 20.0f;   // a cut-scene watched this long is skipped with back

bool Shown(const engine::GameObject* go) {
    return go && go->ActiveInHierarchy();
}
engine::Vector2 Flat(engine::Vector3 p) {
    return {p.x, p.y};
}
/// A point over the sky at the top of the screen, clear of the HUD's buttons.
engine::Vector2 FreePoint() {
    return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.92f};
}
}  // namespace

HintBot::HintBot(std::string level, int randomPrefix) : _level(std::move(level)), _randomLeft(randomPrefix) {}

HintBot::~HintBot() {
    if (gActive == this) gActive = nullptr;
}

void HintBot::Start() {
    gActive = this;
    // Before the input system, like the action scripts: what it injects applies this frame.
    engine::Runtime::Get().AddSystem(engine::FramePhase::Input, -110, "app.hint_bot", [] {
        if (gActive && !gActive->Finished()) gActive->Step();
    });
}

void HintBot::Fail(const std::string& why) {
    _finished = true;
    _passed = false;
    _failure = why;
    engine::Log::Error("autoplay: {}", why);
}

void HintBot::Pass() {
    _finished = true;
    _passed = true;
    engine::Log::Info("autoplay: {} completed with {} hints", _level, _hintsPaid);
}

std::string HintBot::StepName() const {
    auto* tm = game::TutorialManager::Instance();
    auto* tutorial = tm ? tm->CurrentTutorial() : nullptr;
    auto* step = tutorial ? tutorial->CurrentStep() : nullptr;
    if (!tutorial) return "no tutorial";
    return fmt::format("tutorial {} step {} ({})", tutorial->gameObject()->Name(),
                       step ? step->gameObject()->Name() : std::string("none"), step ? step->TypeName() : "");
}

void HintBot::QueueTap(engine::Vector2 p) {
    _gesture = {{static_cast<int>(engine::TouchPhase::Began), p}, {static_cast<int>(engine::TouchPhase::Ended), p}};
    _gestureIndex = 0;
}

void HintBot::QueueDrag(const std::vector<engine::Vector2>& path, int frames) {
    _gesture.clear();
    _gestureIndex = 0;
    if (path.empty()) return;
    _gesture.push_back({static_cast<int>(engine::TouchPhase::Began), path.front()});
    const int segments = static_cast<int>(path.size()) - 1;
    for (int f = 1; f <= frames && segments > 0; ++f) {
        const float t = static_cast<float>(f) / frames * segments;
        const int i = std::min(static_cast<int>(t), segments - 1);
        _gesture.push_back({static_cast<int>(engine::TouchPhase::Moved), glm::mix(path[i], path[i + 1], t - i)});
    }
    _gesture.push_back({static_cast<int>(engine::TouchPhase::Ended), path.back()});
}

bool HintBot::PlayGesture() {
    if (_pinchFrames > 0) {
        engine::Input::InjectPinch(_pinchFactor);
        if (--_pinchFrames == 0) _cooldown = kSettle;
        return true;
    }
    if (_gestureIndex >= _gesture.size()) return false;
    const auto& e = _gesture[_gestureIndex++];
    engine::Input::InjectTouch(0, static_cast<engine::TouchPhase>(e.phase), e.position);
    if (_gestureIndex >= _gesture.size()) _cooldown = kSettle;
    return true;
}

void HintBot::RandomAction() {
    --_randomLeft;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    auto point = [&] { return engine::Vector2(engine::Random::Range(0.0f, w), engine::Random::Range(0.0f, h)); };
    switch (engine::Random::Range(0, 4)) {
        case 0:
        case 1:
            QueueTap(point());
            break;
        case 2:
            QueueDrag({point(), point()}, 12);
            break;
        default:
            engine::Input::InjectKey(engine::KeyCode::Escape, true);
            engine::Input::InjectKey(engine::KeyCode::Escape, false);
            _cooldown = kSettle;
            break;
    }
}

bool HintBot::CloseAWindow() {
    std::vector<engine::GameObject*> windows;
    if (auto* manager = game::Managers::WindowsManager())
        for (auto* view : manager->SpawnedWindows())
            if (auto* window = dynamic_cast<WindowsSystem::Core::BaseWindow*>(view);
                window && view->WindowId() != "HUD" && Shown(window->gameObject()))
                windows.push_back(window->gameObject());
    // Gem windows are made under the windows' parent without the window list.
    if (auto* currency = game::CurrencyInitializer::CurrencyManager())
        if (auto* parent = currency->WindowsParent())
            for (auto* child : parent->Children())
                if (Shown(child->gameObject()) && child->gameObject()->Name().find("Gems") != std::string::npos)
                    windows.push_back(child->gameObject());
    // The one on top takes the tap: among windows under one parent the last child is drawn over
    // the others (a gem window opened first and the options window opened over it).
    std::stable_sort(windows.begin(), windows.end(), [](engine::GameObject* a, engine::GameObject* b) {
        const engine::Transform* pa = a->transform()->Parent();
        return pa && pa == b->transform()->Parent() && a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
    });
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        for (auto* button : (*it)->GetComponentsInChildren<engine::ui::Button>()) {
            auto* window = *it;
            const std::string& name = button->gameObject()->Name();
            static constexpr std::string_view kWays[] = {"Close", "Resume", "Ok", "Back", "No", "Continue"};
            bool way = false;
            for (auto w : kWays) way = way || name.find(w) != std::string::npos;
            if (!way) continue;
            auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
            if (!rect) continue;
            const engine::Vector2 p = engine::ui::ScreenRectOf(rect).Center();
            engine::Log::Info("autoplay: tap {} of {}", name, window->Name());
            QueueTap(p);
            return true;
        }
    return false;
}

bool HintBot::PayForAHint() {
    auto* level = game::Level::Instance();
    if (!level->CanShowHints()) {
        Fail(fmt::format("hint {} shows nothing: no open hint of {} has a variant that passes", _hintsPaid + 1, _level));
        return false;
    }
    auto* currency = game::CurrencyInitializer::CurrencyManager();
    if (currency && currency->gemsBalance.Value() < 1) currency->gemsBalance.Add(5);
    if (currency) currency->gemsBalance.Spend(1);
    ++_hintsPaid;
    level->ShowHints();
    auto* tm = game::TutorialManager::Instance();
    if (!tm || !tm->IsTutorialActive()) {
        Fail(fmt::format("hint {} shows nothing: no open hint of {} has a variant that passes", _hintsPaid, _level));
        return false;
    }
    engine::Log::Info("autoplay: hint {} runs {}", _hintsPaid, StepName());
    return true;
}

bool HintBot::FollowTheStep() {
    auto* hud = game::HUD::Current();
    auto* fingers = hud ? dynamic_cast<game::UITutorialFingers*>(hud->TutorialFingers()) : nullptr;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const engine::Vector2 centre(w * 0.5f, h * 0.5f);
    if (fingers) {
        if (Shown(fingers->ArrowAnimated())) {
            const engine::Vector2 p = Flat(fingers->ArrowAnimated()->transform()->Position());
            engine::Log::Info("autoplay: tap at ({:.0f}, {:.0f}) where the hand points", p.x, p.y);
            QueueTap(p);
            return true;
        }
        if (Shown(fingers->ArrowStatic()) && fingers->Path().size() >= 2) {
            std::vector<engine::Vector2> path;
            for (auto& p : fingers->Path()) path.push_back(Flat(p));
            // A step that plays several moves starts each from its own piece: a path that starts
            // somewhere else is progress (a hand that only follows a moving camera is not).
            if (glm::distance(path.front(), _lastPathStart) > kNewPathDistance) {
                _lastPathStart = path.front();
                _actionsOnStep = 0;
                _sinceProgress = 0.0f;
            }
            QueueDrag(path, 24);
            return true;
        }
        if (Shown(fingers->PinchIn()) || Shown(fingers->PinchOut())) {
            _pinchFactor = Shown(fingers->PinchIn()) ? 1.05f : 0.95f;
            _pinchFrames = 20;
            return true;
        }
        if (Shown(fingers->SwipeLeft()) || Shown(fingers->SwipeRight())) {
            const float dx = Shown(fingers->SwipeLeft()) ? -w * 0.25f : w * 0.25f;
            QueueDrag({centre, centre + engine::Vector2(dx, 0.0f)}, 20);
            return true;
        }
    }
    // Without the hand on screen the step's own target says where the tap goes.
    auto* tm = game::TutorialManager::Instance();
    auto* step = tm && tm->CurrentTutorial() ? tm->CurrentTutorial()->CurrentStep() : nullptr;
    if (auto* click = dynamic_cast<game::TutorialStepConstantClick*>(step); click && click->Clickable) {
        const engine::Vector3 p = game::TutorialSteps::ScreenPositionOf(click->Clickable->transform());
        engine::Log::Info("autoplay: tap {} the step asks for", click->Clickable->gameObject()->Name());
        QueueTap(Flat(p));
        return true;
    }
    if (hud)
        for (auto& label : hud->TapToContinueText())
            if (Shown(label.Get())) {
                QueueTap(FreePoint());
                return true;
            }
    return false;
}

void HintBot::Step() {
    const float dt = engine::Time::deltaTime();
    if (PlayGesture()) return;
    if (_cooldown > 0.0f) {
        _cooldown -= dt;
        return;
    }
    auto* level = game::Level::Instance();
    if (!level || !game::Level::Started() || level->ID() != _level) {
        _waitedForLevel += dt;
        if (_waitedForLevel > kLevelStartLimit) Fail(fmt::format("the level {} never started", _level));
        // A random tap may have left the level: back in the menu, the bot plays it again.
        auto* ui = game::UIMainController::Instance();
        if (!level && ui && !ui->IsLoadingLevel() && _waitedForLevel > 4.0f && !CloseAWindow()) {
            // A level that fails to load sends the bot back to the menu each time: say so and stop.
            if (++_loadsWithoutStart > 3) {
                Fail(fmt::format("the level {} did not start from {} loads in a row", _level, _loadsWithoutStart - 1));
                return;
            }
            engine::Log::Info("autoplay: back to {}", _level);
            ui->LoadLevel(_level);
            _waitedForLevel = 0.0f;
            _cooldown = kSettle;
        }
        return;
    }
    _waitedForLevel = 0.0f;
    _loadsWithoutStart = 0;
    if (level->IsCompleted()) {
        if (engine::PlayerPrefs::GetInt(game::PrefKeys::LevelKey(_level), 0) == 1)
            Pass();
        else
            Fail(fmt::format("{} completed but its progress is not stored", _level));
        return;
    }
    if (_randomLeft > 0) {
        RandomAction();
        return;
    }
    if (CloseAWindow()) {
        // A window that its way-out button does not close would hold the bot for ever.
        if (++_windowTaps > 40) Fail("a window does not close from its way-out button");
        return;
    }
    _windowTaps = 0;
    if (auto* cutScene = game::CinematicScene::Running()) {
        // A cut-scene asks for nothing: the bot watches it, and skips one that runs on.
        _sinceProgress = 0.0f;
        _idle = 0.0f;
        _watchedCutScene += dt;
        if (_watchedCutScene > kCutSceneLimit) {
            engine::Log::Info("autoplay: back skips the cut-scene {}", cutScene->gameObject()->Name());
            engine::Input::InjectKey(engine::KeyCode::Escape, true);
            engine::Input::InjectKey(engine::KeyCode::Escape, false);
            _watchedCutScene = 0.0f;
            _cooldown = kSettle;
        }
        return;
    }
    _watchedCutScene = 0.0f;
    auto* tm = game::TutorialManager::Instance();
    auto* tutorial = tm ? tm->CurrentTutorial() : nullptr;
    const void* step = tutorial ? static_cast<const void*>(tutorial->CurrentStep()) : nullptr;
    // A puzzle's hint list is one step of many moves: each hint it moves on to is progress.
    if (auto* playback = dynamic_cast<const game::TutorialStepPuzzle*>(tutorial ? tutorial->CurrentStep() : nullptr))
        if (playback->CurrentHint()) step = playback->CurrentHint();
    if (step != _lastStep) {
        _lastStep = step;
        _actionsOnStep = 0;
        _idle = 0.0f;
        _sinceProgress = 0.0f;
    }
    _sinceProgress += dt;
    if (_sinceProgress > kProgressLimit) {
        Fail(fmt::format("the level stopped progressing at {}", StepName()));
        return;
    }
    if (!tutorial) {
        // A puzzle just won holds the hint button until its win is told: wait, as a player would.
        if (auto& hooks = game::Hooks(); hooks.isPuzzleCompleting && hooks.isPuzzleCompleting()) return;
        PayForAHint();
        return;
    }
    if (_actionsOnStep >= kActionsPerStepLimit) {
        Fail(fmt::format("{} does not move on: it points at something the input cannot reach", StepName()));
        return;
    }
    if (FollowTheStep()) {
        ++_actionsOnStep;
        _idle = 0.0f;
        return;
    }
    // Steps that wait (a timeline, a puzzle opening, a scene event) show no input for a while.
    _idle += dt;
    if (_idle > kIdleLimit) Fail(fmt::format("{} shows nothing to do", StepName()));
}

}  // namespace app
