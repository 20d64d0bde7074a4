/*
 * Runs one session of the game, from parsed options to an exit status. RunApp parses the script,
 * seeds the random numbers, opens the preferences and registers the types; icon rendering and
 * validation return at that point. Any other run opens a backend, loads a scene and attaches an
 * optional script runner, hint bot and recorder. The loop then pumps events, ticks the runtime and
 * presents until one of these, the frame limit or the user ends it. Reports and output files that
 * read the live world come next, and the teardown comes last.
 */
#include "app/App.h"

#include "app/IconRenderer.h"
#include "app/DemoReport.h"
#include "app/FrameBackend.h"
#include "app/RegisterTypes.h"
#include "app/SceneBoot.h"
#include "app/FrameTimes.h"
#include "app/HintBot.h"
#include "app/ScriptBindings.h"
#include "app/StartupError.h"
#include "app/StateDump.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Background.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/script/ScriptRecorder.h"
#include "engine/script/ScriptRunner.h"
#include "game/level/Level.h"
#include "game/level/LevelValidator.h"
#include "game/puzzles/common/HintRecorder.h"
#include "game/puzzles/common/SolutionCheck.h"
#include "game/localization/Lang.h"
#include "game/persistence/JsonLoader.h"
#include "game/services/DesktopAdvertService.h"
#include "game/startup/GameInitializer.h"
#include "game/startup/UIMainController.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace app {
namespace {

// Headless runs with nothing else to stop them end after this many frames.
constexpr int64_t kDefaultHeadlessFrames = 600;

// The demo plays the whole game from a fresh start: this script from the content folder.
constexpr const char* kDemoScriptPath = "levels/Level1/Demo";

// The static initialiser runs once, so a second call adds no second listener. The listener accepts
// a null scene on either side.
void LogSceneChanges() {
    static const bool installed = [] {
        engine::Runtime::Get().AddActiveSceneChangedListener([](engine::Scene* previous, engine::Scene* next) {
            engine::Log::Info("scene: {} -> {}", previous ? previous->Name() : "(none)",
                              next ? next->Name() : "(none)");
        });
        return true;
    }();
    (void)installed;
}

// Registered once, like the listener above. Both tests run on each update rather than at
// installation, so a UIMainController that appears later stops the forwarding.
void RouteBackKeyToLevel() {
    static const bool installed = [] {
        engine::Runtime::Get().AddSystem(engine::FramePhase::Update, 0, "app.level_back_key", [] {
            if (!engine::Input::BackPressed() || game::UIMainController::HasInstance()) return;
            if (game::Level* level = game::Level::Instance()) level->OnBackButtonClick();
        });
        return true;
    }();
    (void)installed;
}

// Yields the directory that PlayerPrefs::Open is given, so it has to run before the preferences
// open. With --demo and a data directory of /tmp/x, the result is /tmp/x/demo.
std::string PrepareDataDirectory(const AppOptions& options) {
    if (!options.dataDir.empty()) engine::Device::SetDataDirectory(options.dataDir);
    std::string dir = engine::Device::DataDirectory();
    std::error_code ec;
    if (options.demo) {
        // A demo starts fresh every time and never touches the player's own progress.
        dir = (std::filesystem::path(dir) / "demo").string();
        // Only the demo subfolder is emptied; its parent, which holds the player's data, stays.
        // The error_code overloads report through ec instead of throwing.
        std::filesystem::remove_all(dir, ec);
        engine::Device::SetDataDirectory(dir);
    }
    // A directory that already exists leaves ec clear. When creation fails the run goes on with a
    // warning, and the path is returned all the same.
    std::filesystem::create_directories(dir, ec);
    if (ec) engine::Log::Warning("data: cannot create {} ({}); preferences last for this run only", dir, ec.message());
    return dir;
}

// The demo's script comes from the content folders, so a --content folder can bring its own.
std::optional<engine::script::ParsedScript> LoadScript(const AppOptions& options) {
    // The demo is looked at first and options.script is then ignored; ParseCommandLine refuses the
    // two together.
    if (options.demo) {
        std::string error;
        const std::string path = engine::AssetDatabase::Get().Resolve(kDemoScriptPath, {".txt"}, error);
        if (path.empty()) {
            engine::Log::Error("demo: no demo script {}.txt in the content", kDemoScriptPath);
            // Returning nullopt here would mean that no script was asked for and would start an
            // ordinary session. A script holding just a quit command is returned instead.
            return engine::script::ParseScript("quit", "demo");
        }
        engine::script::ParsedScript demo = engine::script::LoadScriptFile(path);
        demo.name = "demo";
        engine::Log::Info("demo: the whole game plays by itself ({}): start screen, Level1, back to the menu", path);
        return demo;
    }
    // RunApp tells three results apart: nullopt plays without a script, a script with errors ends
    // the run as a usage error, and a good one gets a runner.
    if (options.script.empty()) return std::nullopt;
    return engine::script::LoadScriptFile(options.script);
}

// Every puzzle's layout through its family's check (the named scenes, else all content).
// A scene the loader refuses is already reported by the content validator.
size_t ReportPuzzleLayouts(const std::vector<std::string>& scenes) {
    using Puzzles::Common::SolutionChecks;
    SolutionChecks::Result result;
    if (scenes.empty())
        result = SolutionChecks::CheckAll();
    else
        for (const auto& name : scenes) result.Append(SolutionChecks::CheckScene(name));
    size_t count = 0;
    for (const auto& problem : result.problems) {
        // Problems that name neither an object nor a key concern a scene file as a whole. Counting
        // them would add the same fault twice, because the caller sums this count with the
        // validator's. The rfind call at position 0 is a starts-with test.
        if (problem.object.empty() && problem.key.empty() && problem.file.rfind("scenes/", 0) == 0) continue;
        std::fprintf(stdout, "%s\n", problem.Describe().c_str());
        ++count;
    }
    engine::Log::Info("validate: {} puzzle layout(s) checked", result.puzzlesChecked);
    // Puzzles without a check are only mentioned. They do not enter the count, so they cannot make
    // validation fail.
    for (const auto& line : result.unchecked) engine::Log::Info("validate: no layout check for {}", line);
    return count;
}

}  // namespace

// Once a backend is open there is no early return: a failure goes into status or startFailed and
// falls through to the single teardown at the end.
int RunApp(const AppOptions& options) {
    using namespace engine;
    // Taken before any other work, so the first-frame line further down covers the whole of
    // start-up.
    const auto runStart = std::chrono::steady_clock::now();

    // Script, demo and autoplay count alike here. The flag selects the fixed step, turns real
    // device input off and forbids pausing.
    const bool scripted = !options.script.empty() || options.demo || !options.autoplay.empty();
    // Sessions that must replay exactly advance a fixed 1/60 s per frame, with a window too.
    const bool fixedStep = options.headless || scripted || !options.record.empty();

    // Parse first: a script that does not parse must not start the game at all. The content
    // folders come first, since the demo's script is content.
    AddContentRoots(options.contentDirs);
    std::optional<script::ParsedScript> parsed = LoadScript(options);
    if (parsed && !parsed->ok()) {
        for (const auto& e : parsed->errors) Log::Error("{}", e);
        return kExitUsage;
    }

    // An explicit --seed wins, then headless runs get 1, then the clock decides. The value is kept
    // in a variable because the log line and the recorder's replay command both quote it.
    const uint64_t seed = options.seed.value_or(
        options.headless ? 1 : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::Seed(seed);
    if (!options.lang.empty()) Device::SetLanguageOverride(options.lang);
    const std::string dataDir = PrepareDataDirectory(options);
    PlayerPrefs::Open(dataDir);
    // Pins go in after the store opens and before a scene loads. For example, A=12 is pinned as
    // the integer 12, while A=12b has no number and is pinned as text.
    for (const PrefOption& pref : options.prefs) {
        if (pref.number)
            PlayerPrefs::PinInt(pref.key, *pref.number);
        else
            PlayerPrefs::PinString(pref.key, pref.text);
    }
    if (!options.remoteBase.empty()) game::JsonLoader::SetBaseAddress(options.remoteBase);
    // The dereference relies on ParseCommandLine having refused unknown modes. Code that fills
    // AppOptions by itself must keep to the same names.
    if (!options.adverts.empty()) game::DesktopAdvertService::SetDefaultMode(*game::ParseDesktopAdvertMode(options.adverts));
    RegisterAllTypes();
    Puzzles::Common::HintRecorder::Enable(options.recordHints);
    if (options.recordHints) engine::Log::Warning("app: hint recording is on: puzzle moves are written into their files");
    if (!options.renderIcon.empty()) return RenderItemIcon(options);
    if (options.validate) {
        game::LevelValidator validator([](const std::string& key, const std::string& sheet) {
            return sheet.empty() ? game::Lang::Has(key) : game::Lang::Has(key, sheet);
        });
        size_t issues = validator.Report(options.validateScenes, [](const std::string& line) {
            std::fprintf(stdout, "%s\n", line.c_str());
        });
        // Both kinds of problem share one total, so 0 scene issues and 2 layout problems still
        // give kExitFailed.
        issues += ReportPuzzleLayouts(options.validateScenes);
        Log::Info("validate: {} issue(s)", issues);
        return issues == 0 ? kExitOk : kExitFailed;
    }
    if (!options.lang.empty()) ReportLanguageChoice(options.lang);

    // A copy, because the fallback below can switch it on while options keeps what was asked. The
    // start-error branch and the default frame limit read the copy.
    bool headless = options.headless;
    std::unique_ptr<FrameBackend> backend = headless ? MakeHeadlessBackend() : MakeWindowBackend();
    if (!backend->Open(options)) {
        Log::Warning("app: no window could be opened; running headless instead");
        headless = true;
        backend = MakeHeadlessBackend();
        backend->Open(options);
    }
    Log::Info("app: {} at {}x{}, seed {}, data in {}", backend->Name(), Screen::width(), Screen::height(), seed,
              dataDir);

    // Modules hook into the frame on first use; do it now, before any frame runs.
    Input::Reset();
    input::SetDeviceInputEnabled(!scripted);
    InstallScriptBindings(*backend);
    LogSceneChanges();

    int status = kExitOk;
    bool startFailed = false;
    if (!options.scene.empty()) {
        std::string error;
        // A scene that cannot be opened is treated as a bad option. Status then keeps the script,
        // bot and recorder from being created, and the loop from running.
        if (!OpenScene(options.scene, error)) {
            Log::Error("app: {}", error);
            status = kExitUsage;
        } else if (game::Level* level = game::Level::Instance()) {
            // A level opened on its own has no menu to start it: it plays at once, and the back
            // key goes straight to it.
            level->Play();
            RouteBackKeyToLevel();
        }
    } else {
        // Set before the start scene opens, so the value is in place by then. For --autoplay,
        // ParseCommandLine has already copied the bot's level into options.level.
        game::GameInitializer::LevelAfterStart() = options.level;
        std::string error;
        if (!OpenStartScene(error)) {
            Log::Error("app: the start scene does not load: {}", error);
            // With a window, status stays kExitOk so that the loop keeps the error on show. This
            // flag turns the result into a failure after the loop.
            startFailed = true;
            if (headless) {
                status = kExitFailed;
            } else {
                // A blank window would hide why; the run still ends as a failure.
                ShowStartupError(error);
                Log::Info("app: the window shows why the game could not start");
            }
        }
    }

    std::unique_ptr<script::ScriptRunner> runner;
    std::unique_ptr<script::ScriptRecorder> recorder;
    std::unique_ptr<HintBot> bot;
    // ParseCommandLine refuses --autoplay beside --script or --demo, so at most one of bot and
    // runner exists.
    if (status == kExitOk && !options.autoplay.empty()) {
        bot = std::make_unique<HintBot>(options.autoplay, options.autoplayRandom);
        bot->Start();
    }
    if (status == kExitOk) {
        if (parsed) {
            // The optional still holds a value after the move, but a moved-from one. Later code
            // therefore asks runner, not parsed, whether a script is playing.
            runner = std::make_unique<script::ScriptRunner>(std::move(*parsed));
            runner->Start();
            if (options.demo) StartDemoReport();
        }
        if (!options.record.empty()) {
            // Uses the size and seed in force rather than the options, so defaults and clock seeds
            // can be repeated too. A plain headless run at the default size gives "--headless
            // --size 1920x1080 --seed 1".
            std::string replay = fmt::format("bramblequest --headless --size {}x{} --seed {}", Screen::width(),
                                             Screen::height(), seed);
            for (const auto& dir : options.contentDirs) replay += " --content " + dir;
            if (!options.scene.empty()) replay += " --scene " + options.scene;
            const std::string header =
                fmt::format("bramblequest input record; replay with:\n  {} --script {}", replay, options.record);
            recorder = std::make_unique<script::ScriptRecorder>(options.record, header);
            if (!recorder->IsOpen()) status = kExitUsage;
            recorder->Start();
        }
    }

    std::optional<int64_t> frameLimit = options.frames;
    // Reads the copied flag, so a windowed run that fell back to headless is limited as well. An
    // explicit --frames also holds beside a script or bot and can cut either short.
    if (!frameLimit && headless && !runner && !bot) frameLimit = kDefaultHeadlessFrames;

    int64_t frames = 0;
    const auto loopStart = std::chrono::steady_clock::now();
    // While the window is in the background the game stands still and is silent; a scripted or
    // recorded session never pauses, or it would not replay.
    const bool mayPause = !scripted && recorder == nullptr;
    bool paused = false, audioWasPaused = false, userQuit = false;
    FrameTimes frameTimes;
    while (status == kExitOk) {
        const auto frameStart = std::chrono::steady_clock::now();
        // Pumped on paused passes too, so a quit request is still noticed in the background.
        if (!backend->PumpEvents()) {
            Log::Info("app: quit requested");
            userQuit = true;
            break;
        }
        const float measured = backend->MeasureDelta();
        if (mayPause && backend->Paused() != paused) {
            paused = !paused;
            // Remembers whether the sound was already paused on the way out. On return SetPause
            // gets false || audioWasPaused: sound that was playing resumes, and sound that was
            // paused stays paused.
            if (paused) audioWasPaused = AudioListener::Pause();
            AudioListener::SetPause(paused || audioWasPaused);
            Log::Info("app: {}", paused ? "paused in the background" : "back in the foreground");
        }
        // A paused pass skips the tick, the frame count and the frame times, so the frame limit
        // does not advance. Background is polled by hand here because no tick runs.
        if (paused) {
            engine::Background::Poll();
            backend->Present();
            continue;
        }
        Runtime::Get().Tick(fixedStep ? 1.0f / 60.0f : measured);
        backend->Present();
        ++frames;
        if (frames == 1)  // the launch benchmark waits for this line; wall time, like every timing line
            Log::Info("timing: first frame shown {:.0f} ms after start",
                      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - runStart).count());
        // Spans the pass from event pumping to Present, so waiting inside Present counts towards
        // the frame.
        frameTimes.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
        // The stop tests follow the tick and Present, so the last frame is complete before the
        // screenshot and state dump are taken. With --frames 3 the loop leaves after exactly three
        // ticks.
        if (runner && runner->Finished()) break;
        if (bot && bot->Finished()) break;
        if (frameLimit && frames >= *frameLimit) break;
    }

    // Wall time of the whole loop, paused stretches included, so it can exceed the frame count
    // times the mean.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
    if (frames > 0)
        Log::Info("timing: {} frames in {:.3f} s of real time, {:.3f} ms per frame (p95 {:.3f} ms, worst {:.3f} ms)",
                  frames, seconds, frameTimes.Mean(), frameTimes.Percentile(0.95), frameTimes.Worst());
    // Closing the window during a demo is a normal way to stop, so the runner is not aborted. Any
    // other early end aborts it: --frames 100 with a longer script reports a stop after 100
    // frames.
    if (runner && !runner->Finished()) {
        if (userQuit && options.demo)
            Log::Info("demo: stopped by the player");
        else
            runner->Abort(fmt::format("stopped after {} frames with the script still running", frames));
    }
    // Has to come before PlayerPrefs::Close, because the summary reads stored values.
    if (options.demo) LogDemoSummary();
    if (runner && runner->status() == script::ScriptRunner::Status::Failed) status = kExitFailed;
    // An unfinished bot and a nonzero bot result both end as kExitFailed; the bot's own code is
    // not passed on.
    if (bot && (!bot->Finished() || bot->ExitCode() != 0)) {
        if (!bot->Finished()) Log::Error("autoplay: stopped after {} frames before the level was completed", frames);
        status = kExitFailed;
    }
    if (startFailed) status = kExitFailed;
    if (!options.screenshot.empty()) {
        std::string whyNot;
        // Skipping the picture in headless mode is only logged and leaves status as it is.
        if (!Screen::renderingAvailable())
            Log::Info("screenshot {}: skipped, nothing is drawn in headless mode", options.screenshot);
        else if (backend->SaveScreenshot(options.screenshot, whyNot))
            Log::Info("screenshot {}: written", options.screenshot);
        else
            Log::Error("screenshot {}: failed: {}", options.screenshot, whyNot);
    }
    // Written before the runtime is reset, while the objects still exist. A failed write does not
    // replace an earlier status such as kExitUsage.
    if (!options.dumpState.empty() && !WriteWorldState(options.dumpState)) {
        Log::Error("app: cannot write the world state to {}", options.dumpState);
        if (status == kExitOk) status = kExitFailed;
    }
    if (recorder) recorder->Finish();
    Log::Info("app: stopped after {} frames, exit status {}", frames, status);

    // The runner, recorder and bot go first, while the runtime still stands. The script bindings,
    // installed with the backend, are removed before it closes, and the preferences stay open
    // until the rest is gone.
    runner.reset();
    recorder.reset();
    bot.reset();
    Runtime::Get().Reset();
    RemoveScriptBindings();
    backend->Close();
    PlayerPrefs::Close();
    return status;
}

}  // namespace app
