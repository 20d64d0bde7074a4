/*
 * Turns the program's arguments into AppOptions and holds the help text. ParseCommandLine walks
 * the arguments once from left to right, writes values into the caller's struct and stops at the
 * first bad one with a message. Numbers must match as a whole, while the remote address and advert
 * mode are judged by functions from the game code. Rules about combinations are tested after the
 * walk, so the order of the options does not matter to them. On failure the struct may be partly
 * filled and should not be used.
 */
#include "app/AppOptions.h"

#include "game/persistence/JsonLoader.h"
#include "game/services/DesktopAdvertService.h"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace app {
namespace {

// Accepts s only if strtoll consumes all of it and the value fits in 64 bits and is not below min;
// otherwise out is left alone. With min 1, "12" gives 12, while "12px", "0" and an empty text are
// refused. Leading spaces and a plus sign pass, because strtoll takes them.
bool ParseInt(const std::string& s, int64_t min, int64_t& out) {
    if (s.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // When the text has no digits, end stays at the start of the string, so the comparison refuses
    // that case too.
    if (errno != 0 || end != s.c_str() + s.size() || v < min) return false;
    out = v;
    return true;
}

// Splits at the first lowercase x. "1280x720" gives 1280 and 720, while "1280x720x2" fails because
// "720x2" is not a number. The outputs are written only when both halves are good.
bool ParseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    int64_t a = 0, b = 0;
    // The minimum of 1 keeps 0 free for its meaning in AppOptions, the backend's default size. The
    // upper limit also means the casts to int cannot lose anything.
    if (!ParseInt(s.substr(0, x), 1, a) || !ParseInt(s.substr(x + 1), 1, b) || a > 16384 || b > 16384) return false;
    w = int(a);
    h = int(b);
    return true;
}

// Splits at the first equals sign, so a value may contain more of them: "Name=a=b" gives the key
// Name and the text a=b. An empty value is accepted as text, but an empty key is refused.
bool ParsePref(const std::string& s, PrefOption& out) {
    const size_t eq = s.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    out.key = s.substr(0, eq);
    out.text = s.substr(eq + 1);
    int64_t n = 0;
    // ParseInt alone would accept " 5" and "+5" as numbers. Looking at the first character keeps
    // both as text, and a lone "-" passes this test but then fails in ParseInt.
    const bool numeric = !out.text.empty() && (std::isdigit((unsigned char)out.text[0]) || out.text[0] == '-');
    // A number outside 32 bits is not an error: 2147483648 parses but exceeds INT32_MAX, so number
    // stays unset and the value is stored as text.
    if (numeric && ParseInt(out.text, INT32_MIN, n) && n <= INT32_MAX) out.number = int32_t(n);
    return true;
}

}  // namespace

// One raw string, so line breaks and columns print as typed. Its figures are written by hand: a
// change to kDefaultHeadlessFrames, the default icon size or the icon limits has to be repeated
// here.
std::string HelpText() {
    return R"(Usage: bramblequest [options]

Bramble Quest, a point-and-click rescue adventure. With no options it opens a window and the
start scene.

Options:
  --help               show this text and exit
  --headless           no window, GPU or audio device; fixed 1/60 s steps as fast as the CPU
                       allows; the screen is 1920x1080 unless --size says otherwise
  --size WxH           screen size in pixels (headless) or window size (windowed)
  --frames N           stop after N frames (exit 0, or 1 if a script is still running)
  --scene NAME         open this scene instead of the start scene ("Level1" or "scenes/Level1")
  --level NAME         start normally and, once the main menu is up, play this level ("Level2")
  --autoplay LEVEL     start normally and let the hint bot play LEVEL from its hints; exit 0
                       when it is completed and stored, 1 naming the hint and step otherwise
  --autoplay-random N  with --autoplay: N random taps, drags and back presses first (--seed)
  --data-dir DIR       where preferences live (default $XDG_DATA_HOME/bramblequest, else
                       ~/.local/share/bramblequest); created when missing
  --lang CODE          play in this language ("en", "de", "ja", ...) instead of the system's
  --seed N             seed of the game's random numbers (default 1 headless, the clock windowed)
  --script FILE        play an action script; exit 0 when it finishes, 1 when an expectation
                       fails, 2 when it does not parse
  --record FILE        write every input the game receives, frame by frame, as an action script
                       that --script replays exactly (same --size, --seed and --scene)
  --screenshot FILE    after the last frame, save the drawn picture as PNG (needs rendering)
  --dump-state FILE    after the last frame, write every object's path, active flag, transform
                       and components to FILE (to compare two runs)
  --content DIR        an extra content folder, searched before the built-in one (repeatable)
  --demo               watch the whole game play itself (start screen, Level1, the menu) from
                       fresh data under DATA_DIR/demo, with its progress in the log
  --validate [SCENE...] check scene files (all under the content folders when none is named):
                       every unresolved reference, unknown type, field or method, missing asset
                       and missing localisation key, with file, object and key, then every
                       puzzle's layout through its family's check; exit 1 if any
  --record-hints       for puzzle authors: each move made in a puzzle becomes the next step of
                       its hint list, written into the puzzle's own scene or prefab file (the
                       first root holding it: pair with --content DIR on a working copy)
  --pref KEY=VALUE     store a preference before the game reads them: a whole number when VALUE
                       is one, else text ("--pref Level1=1 --pref LastCompletedLevelID=Level1");
                       repeatable
  --render-icon PREFAB draw the prefab ("prefabs/Rope") as an inventory icon with a transparent
                       background into --screenshot FILE (default Icon.png) and exit; the prefab's
                       own camera frames it when it has one (needs rendering)
  --icon-size N        the icon's width and height in pixels (default 256, 16 to 2048)
  --remote-base URL    fetch the remote documents (advert rules, more games) from this https
                       address instead of the build's (plain http only to 127.0.0.1/localhost)
  --adverts MODE       the desktop's sponsor breaks: "ready" (the default: the card plays),
                       "not-ready" (no advert is ever ready), "failed" (each one fails at once)
                       or "silent" (each one starts and never ends, as a hung provider would)

Headless runs stop at the end of the script, demo or --frames; with none of these they run
600 frames. Scripted and recorded sessions advance 1/60 s per frame, windowed too, and ignore the
real mouse and keyboard while a script plays, so that a replay matches its recording.
Exit status: 0 success, 1 a failed expectation (the message names the script line),
2 bad options or a script that does not parse.
)";
}

// The first element is already treated as an option, so args must not contain the program name.
// --help only sets a flag and parsing goes on, so a bad option after it still fails. A repeated
// option overwrites its earlier value, except for --content, --pref and the --validate scenes,
// which accumulate.
bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i past the value, so the loop does not read it as an option. An empty argument
        // is refused because RunApp takes an empty string to mean that the option was not given.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = fmt::format("{} needs a value", a);
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--demo") {
            out.demo = true;
        } else if (a == "--record-hints") {
            out.recordHints = true;
        } else if (a == "--validate") {
            // Takes scene names up to the next argument that starts with two dashes: "--validate
            // Level1 Level2 --lang de" gives two scenes and then a language.
            out.validate = true;
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) out.validateScenes.push_back(args[++i]);
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, out.width, out.height)) {
                error = fmt::format("--size wants WIDTHxHEIGHT such as 1280x720, not '{}'", v);
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            int64_t n = 0;
            if (!ParseInt(v, 1, n)) {
                error = fmt::format("--frames wants a whole number of at least 1, not '{}'", v);
                return false;
            }
            out.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            int64_t n = 0;
            // Parsed as a signed 64-bit number, so the largest seed is 9223372036854775807. The
            // minimum of 0 means the cast to unsigned keeps the value.
            if (!ParseInt(v, 0, n)) {
                error = fmt::format("--seed wants a whole number of at least 0, not '{}'", v);
                return false;
            }
            out.seed = uint64_t(n);
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--level") {
            if (!value(out.level)) return false;
        } else if (a == "--autoplay") {
            if (!value(out.autoplay)) return false;
        } else if (a == "--autoplay-random") {
            if (!value(v)) return false;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // The range is tested on the long, before narrowing to int. An overflowing text needs
            // no errno test, because strtol then returns the largest or smallest long and both are
            // out of range.
            if (v.empty() || *end != '\0' || n < 0 || n > 10000) {
                error = fmt::format("--autoplay-random wants a whole number from 0 to 10000, not '{}'", v);
                return false;
            }
            out.autoplayRandom = int(n);
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--lang") {
            if (!value(out.lang)) return false;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--record") {
            if (!value(out.record)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--dump-state") {
            if (!value(out.dumpState)) return false;
        } else if (a == "--content") {
            if (!value(v)) return false;
            out.contentDirs.push_back(v);
        } else if (a == "--pref") {
            if (!value(v)) return false;
            PrefOption pref;
            if (!ParsePref(v, pref)) {
                error = fmt::format("--pref wants KEY=VALUE, not '{}'", v);
                return false;
            }
            out.prefs.push_back(std::move(pref));
        } else if (a == "--render-icon") {
            if (!value(out.renderIcon)) return false;
        } else if (a == "--icon-size") {
            if (!value(v)) return false;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // A text without digits leaves end at its first character, so it fails the terminator
            // test. The limits themselves, 16 and 2048, are accepted.
            if (*end != '\0' || n < 16 || n > 2048) {
                error = fmt::format("--icon-size wants a whole number from 16 to 2048, not '{}'", v);
                return false;
            }
            out.iconSize = int(n);
        } else if (a == "--remote-base") {
            if (!value(v)) return false;
            // RunApp hands remoteBase on without a test of its own, so this is where a refused
            // address stops. It is read into v first, so out never holds it.
            if (!game::JsonLoader::IsAllowedAddress(v)) {
                error = fmt::format("--remote-base wants an https address such as https://games.example, not '{}'", v);
                return false;
            }
            out.remoteBase = v;
        } else if (a == "--adverts") {
            if (!value(v)) return false;
            // Only the text is stored; RunApp parses it again and dereferences the result, so this
            // refusal must stay in step with that call.
            if (!game::ParseDesktopAdvertMode(v)) {
                error = fmt::format("--adverts wants ready, not-ready, failed or silent, not '{}'", v);
                return false;
            }
            out.adverts = v;
        } else {
            error = fmt::format("unknown option '{}' (see --help)", a);
            return false;
        }
    }
    // Autoplay uses the --level route to get its level started while the hint bot plays it. The
    // conflict test has to come before the copy, or the copied name would look like a --level
    // given by the user.
    if (!out.autoplay.empty()) {
        if (!out.level.empty() || !out.scene.empty() || !out.script.empty() || out.demo) {
            error = "--autoplay plays its level by itself; it cannot go with --level, --scene, --script or --demo";
            return false;
        }
        out.level = out.autoplay;
    }
    // RunApp passes the level on only in the branch that opens the start scene, which --scene
    // bypasses.
    if (!out.level.empty() && !out.scene.empty()) {
        error = "--level plays a level after the normal start; it cannot go with --scene";
        return false;
    }
    // LoadScript looks at the demo first and would otherwise ignore the script file without a
    // word.
    if (out.demo && !out.script.empty()) {
        error = "--demo and --script both choose what to play; give one";
        return false;
    }
    return true;
}

}  // namespace app
