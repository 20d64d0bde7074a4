/*
 * Turns the text of an action script into a list of commands, with an error message for each line
 * that does not parse. LoadScriptFile checks and reads a file, then hands its text to ParseScript,
 * which cuts it into lines. A line passes through Tokenize and then ParseLine, which picks a
 * branch by verb and leaves the tail of expect and wait-until to ParseCondition. The helpers
 * report a problem by throwing BadLine, which ParseScript catches line by line, so one bad line
 * does not hide the next. KeyName and PhaseName search the parser's own tables in the other
 * direction, from value to spelling.
 */
#include "engine/script/ActionScript.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace engine::script {
namespace {

// `quoted` outlives the quotes themselves because two places in ParseLine depend on it: a quoted
// first word is refused as a verb, and a quoted "within" stays ordinary text.
struct Token {
    std::string text;
    bool quoted = false;
};

// Thrown for a line that cannot be parsed. It carries no line number, since the helpers see only
// tokens; ParseScript adds the number when it catches it.
struct BadLine {
    std::string message;
};

// Splits on blanks; "double quotes" keep blanks and '#' (\" and \\ escape); an unquoted '#'
// starts a comment.
std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached only where a token would start, so a '#' inside an unquoted word is kept: `a#b`
        // is one token, while `a #b` is just `a`.
        if (c == '#') break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    t.text += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    t.text += d;
                }
            }
            if (!closed) throw BadLine{"unclosed quote"};
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
        }
        // An empty pair of quotes also lands here and yields an empty token, which still counts as
        // an argument.
        out.push_back(std::move(t));
    }
    return out;
}

// Joins tokens [from, to) with single spaces. Runs of blanks between unquoted words therefore
// shrink to one, and the quotes are gone; text that needs exact spacing has to be one quoted
// token.
std::string Join(const std::vector<Token>& tokens, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) {
        if (i > from) s += ' ';
        s += tokens[i].text;
    }
    return s;
}

// Accepts a string only if all of it is a finite number: "3px" stops short of the end, "1e50"
// overflows a float and sets errno, and "inf" or "nan" parse but fail isfinite.
std::optional<float> ToNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Indexes `t` without a bounds check; callers must have checked the token count first, normally
// with Arity.
float Number(const std::vector<Token>& t, size_t i, const char* what) {
    auto v = ToNumber(t[i].text);
    if (!v) throw BadLine{fmt::format("{} must be a number, not '{}'", what, t[i].text)};
    return *v;
}

int Integer(const std::vector<Token>& t, size_t i, const char* what) {
    const std::string& s = t[i].text;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The upper bound of 1000000000 keeps the value inside a 32-bit int, so the cast below cannot
    // overflow where long is wider.
    if (s.empty() || errno != 0 || end != s.c_str() + s.size() || v < 0 || v > 1000000000L)
        throw BadLine{fmt::format("{} must be a whole number of at least 0, not '{}'", what, s)};
    return static_cast<int>(v);
}

// A duration in seconds: more than 0 (or at least 0 where `zeroAllowed`), at most a day.
float Seconds(const std::vector<Token>& t, size_t i, const char* what, bool zeroAllowed = false) {
    const float s = Number(t, i, what);
    if (zeroAllowed && s < 0.0f) throw BadLine{fmt::format("{} must not be negative", what)};
    if (!zeroAllowed && s <= 0.0f) throw BadLine{fmt::format("{} must be more than 0", what)};
    if (s > kMaxSeconds) throw BadLine{fmt::format("{} must be at most {} (a day), not {}", what, kMaxSeconds, t[i].text)};
    return s;
}

// `min` and `max` count the arguments after the verb, so `tap 10 20` has three tokens and n = 2.
// Call it before indexing `t`, which must hold at least the verb.
void Arity(const std::vector<Token>& t, size_t min, size_t max, const char* usage) {
    const size_t n = t.size() - 1;
    if (n < min || n > max) throw BadLine{fmt::format("usage: {}", usage)};
}

// Both edges count as on the screen: 0 and 1280 pass. The verbs that take Screen pixels skip this
// check, as their range depends on the real screen.
void RefX(float x) {
    if (x < 0.0f || x > kReferenceWidth)
        throw BadLine{fmt::format("x {} is off the 1280x720 reference screen", x)};
}
void RefY(float y) {
    if (y < 0.0f || y > kReferenceHeight)
        throw BadLine{fmt::format("y {} is off the 1280x720 reference screen", y)};
}

struct KeyNameEntry {
    std::string_view name;
    KeyCode key;
};
// Read in both directions, by ParseLine and by KeyName. Names must be lower case here, because
// ParseLine lowers the script's word before comparing.
constexpr KeyNameEntry kKeys[] = {
    {"back", KeyCode::Back},   {"escape", KeyCode::Escape}, {"space", KeyCode::Space},
    {"return", KeyCode::Return}, {"f11", KeyCode::F11},     {"left-control", KeyCode::LeftControl},
    {"tab", KeyCode::Tab},     {"left", KeyCode::Left},     {"right", KeyCode::Right},
    {"up", KeyCode::Up},       {"down", KeyCode::Down},
};

struct PhaseNameEntry {
    std::string_view name;
    TouchPhase phase;
};
constexpr PhaseNameEntry kPhases[] = {
    {"began", TouchPhase::Began},   {"moved", TouchPhase::Moved},       {"stationary", TouchPhase::Stationary},
    {"ended", TouchPhase::Ended},   {"canceled", TouchPhase::Canceled},
};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

bool DownUp(const Token& t, const char* what) {
    if (t.text == "down") return true;
    if (t.text == "up") return false;
    throw BadLine{fmt::format("{} must be 'down' or 'up', not '{}'", what, t.text)};
}

// Collects the allowed words while searching, so by the time the throw is reached the list holds
// them all, as in "open|closed". The comparison is case-sensitive.
void OneOf(const Token& t, std::initializer_list<std::string_view> allowed, const char* what) {
    std::string list;
    for (auto a : allowed) {
        if (t.text == a) return;
        list += list.empty() ? "" : "|";
        list += a;
    }
    throw BadLine{fmt::format("{} must be {}, not '{}'", what, list, t.text)};
}

// Tokens [from, end) of a condition, in one of the fixed forms.
Condition ParseCondition(const std::vector<Token>& t, size_t from, size_t end) {
    if (from >= end)
        throw BadLine{"missing condition (window, pref, log, text, item, object, puzzle or scene)"};
    Condition c;
    c.kind = t[from].text;
    // Built from the kind up to `end`, so for wait-until the trailing time limit is not part of
    // the message text.
    c.text = Join(t, from, end);
    // For `expect pref volume 3`, from = 1 and end = 4 give n = 2. The subtraction cannot wrap,
    // because from < end was checked above.
    const size_t n = end - from - 1;  // parts after the kind
    auto need = [&](bool ok, const char* usage) {
        if (!ok) throw BadLine{fmt::format("condition usage: {}", usage)};
    };
    // Counts from 0 after the kind. Call it only after `need` has confirmed that the part exists.
    auto part = [&](size_t i) -> const Token& { return t[from + 1 + i]; };
    if (c.kind == "window") {
        need(n == 2, "window ID open|closed");
        OneOf(part(1), {"open", "closed"}, "window state");
        c.args = {part(0).text, part(1).text};
    } else if (c.kind == "pref") {
        need(n >= 2, "pref KEY VALUE");
        // The first part is the key and everything after it is one value, so `pref name Big Key`
        // gives the args "name" and "Big Key".
        c.args = {part(0).text, Join(t, from + 2, end)};
    } else if (c.kind == "log") {
        need(n >= 1, "log TEXT");
        c.args = {Join(t, from + 1, end)};
    } else if (c.kind == "text") {
        need(n >= 2, "text UIPATH TEXT");
        c.args = {part(0).text, Join(t, from + 2, end)};
    } else if (c.kind == "item") {
        need(n == 2, "item ITEM_ID present|absent");
        OneOf(part(1), {"present", "absent"}, "item state");
        c.args = {part(0).text, part(1).text};
    } else if (c.kind == "object") {
        need(n == 2, "object PATH active|inactive");
        OneOf(part(1), {"active", "inactive"}, "object state");
        c.args = {part(0).text, part(1).text};
    } else if (c.kind == "puzzle") {
        need(n == 2, "puzzle PATH Undefined|Completed|Failed");
        OneOf(part(1), {"Undefined", "Completed", "Failed"}, "puzzle state");
        c.args = {part(0).text, part(1).text};
    } else if (c.kind == "scene") {
        need(n == 1, "scene NAME");
        c.args = {part(0).text};
    } else {
        throw BadLine{fmt::format(
            "unknown condition '{}' (window, pref, log, text, item, object, puzzle or scene)", c.kind)};
    }
    return c;
}

// Needs at least one token. Line number and source text are left for ParseScript to fill in.
Command ParseLine(const std::vector<Token>& t) {
    Command cmd;
    const std::string& verb = t[0].text;
    if (t[0].quoted) throw BadLine{fmt::format("a line starts with a verb, not \"{}\"", verb)};

    if (verb == "wait") {
        Arity(t, 1, 1, "wait SECONDS");
        cmd.verb = Verb::Wait;
        cmd.numbers = {Seconds(t, 1, "SECONDS", true)};
    } else if (verb == "wait-frames") {
        Arity(t, 1, 1, "wait-frames N");
        cmd.verb = Verb::WaitFrames;
        cmd.count = Integer(t, 1, "N");
        if (cmd.count > kMaxFrames) throw BadLine{fmt::format("N must be at most {} (a day of frames)", kMaxFrames)};
    } else if (verb == "tap") {
        Arity(t, 2, 2, "tap X Y");
        cmd.verb = Verb::Tap;
        cmd.numbers = {Number(t, 1, "X"), Number(t, 2, "Y")};
        RefX(cmd.numbers[0]);
        RefY(cmd.numbers[1]);
    } else if (verb == "tap-object" || verb == "tap-ui") {
        Arity(t, 1, 1, verb == "tap-ui" ? "tap-ui PATH" : "tap-object PATH");
        cmd.verb = verb == "tap-ui" ? Verb::TapUi : Verb::TapObject;
        cmd.paths = {t[1].text};
    } else if (verb == "drag") {
        Arity(t, 4, 5, "drag X1 Y1 X2 Y2 [SECONDS]");
        cmd.verb = Verb::Drag;
        // With the optional duration there are six tokens: the verb, four coordinates and SECONDS.
        // Without it the default is stored, so numbers[4] is set either way.
        cmd.numbers = {Number(t, 1, "X1"), Number(t, 2, "Y1"), Number(t, 3, "X2"), Number(t, 4, "Y2"),
                       t.size() > 5 ? Seconds(t, 5, "SECONDS") : kDefaultDragSeconds};
        RefX(cmd.numbers[0]);
        RefY(cmd.numbers[1]);
        RefX(cmd.numbers[2]);
        RefY(cmd.numbers[3]);
    } else if (verb == "drag-ui") {
        Arity(t, 3, 4, "drag-ui PATH to-object|to-ui PATH [SECONDS]");
        cmd.verb = Verb::DragUi;
        OneOf(t[2], {"to-object", "to-ui"}, "the target");
        cmd.toObject = t[2].text == "to-object";
        cmd.paths = {t[1].text, t[3].text};
        cmd.numbers = {t.size() > 4 ? Seconds(t, 4, "SECONDS") : kDefaultDragSeconds};
    } else if (verb == "swipe") {
        Arity(t, 2, 3, "swipe DX DY [SECONDS]");
        cmd.verb = Verb::Swipe;
        cmd.numbers = {Number(t, 1, "DX"), Number(t, 2, "DY"),
                       t.size() > 3 ? Seconds(t, 3, "SECONDS") : kDefaultDragSeconds};
        // The limit is half the screen per axis, 640 across and 360 up or down, since the finger
        // sets out from the centre.
        if (std::fabs(cmd.numbers[0]) > kReferenceWidth * 0.5f || std::fabs(cmd.numbers[1]) > kReferenceHeight * 0.5f)
            throw BadLine{"a swipe starts at the centre and must stay on the 1280x720 reference screen"};
    } else if (verb == "zoom") {
        Arity(t, 1, 1, "zoom FACTOR");
        cmd.verb = Verb::Zoom;
        const float f = Number(t, 1, "FACTOR");
        if (f <= 0.0f) throw BadLine{"FACTOR must be more than 0 (above 1 zooms in)"};
        cmd.numbers = {f};
    } else if (verb == "key") {
        Arity(t, 1, 2, "key NAME [down|up]");
        cmd.verb = Verb::Key;
        const std::string name = Lower(t[1].text);
        for (auto& k : kKeys)
            if (k.name == name) cmd.key = k.key;
        // No table entry maps to None, so a key still at its default means the name was not found.
        if (cmd.key == KeyCode::None) {
            std::string names;
            for (auto& k : kKeys) names += (names.empty() ? "" : ", ") + std::string(k.name);
            throw BadLine{fmt::format("unknown key '{}' (keys: {})", t[1].text, names)};
        }
        // Without a third token keyAction keeps its default, Press.
        if (t.size() > 2) cmd.keyAction = DownUp(t[2], "the key action") ? KeyAction::Down : KeyAction::Up;
    } else if (verb == "screenshot") {
        Arity(t, 1, 1, "screenshot FILE");
        cmd.verb = Verb::Screenshot;
        cmd.paths = {t[1].text};
    } else if (verb == "expect") {
        cmd.verb = Verb::Expect;
        cmd.condition = ParseCondition(t, 1, t.size());
    } else if (verb == "wait-until") {
        cmd.verb = Verb::WaitUntil;
        size_t end = t.size();
        float within = kDefaultWithinSeconds;
        // Looks only at the last two tokens, so `wait-until log Level started within 5` gives the
        // text "Level started" and a limit of 5. To wait for text that itself ends this way, quote
        // it.
        if (end >= 3 && !t[end - 2].quoted && t[end - 2].text == "within") {
            within = Seconds(t, end - 1, "the time limit");
            // Dropping both tokens may leave nothing, as in `wait-until within 5`; ParseCondition
            // then reports a missing condition.
            end -= 2;
        }
        cmd.condition = ParseCondition(t, 1, end);
        cmd.numbers = {within};
    } else if (verb == "quit") {
        Arity(t, 0, 0, "quit");
        cmd.verb = Verb::Quit;
    } else if (verb == "touch") {
        Arity(t, 4, 4, "touch ID began|moved|stationary|ended|canceled X Y");
        cmd.verb = Verb::Touch;
        cmd.count = Integer(t, 1, "ID");
        const std::string phase = Lower(t[2].text);
        // A separate flag is needed because the default phase, Began, is also a valid answer and
        // cannot stand for "not found".
        bool found = false;
        for (auto& p : kPhases)
            if (p.name == phase) cmd.phase = p.phase, found = true;
        if (!found) throw BadLine{fmt::format("unknown touch phase '{}'", t[2].text)};
        cmd.numbers = {Number(t, 3, "X"), Number(t, 4, "Y")};
    } else if (verb == "mouse") {
        Arity(t, 2, 2, "mouse X Y");
        cmd.verb = Verb::Mouse;
        cmd.numbers = {Number(t, 1, "X"), Number(t, 2, "Y")};
    } else if (verb == "button") {
        Arity(t, 2, 2, "button 1|2 down|up");
        cmd.verb = Verb::Button;
        cmd.count = Integer(t, 1, "the button");
        if (cmd.count < 1 || cmd.count > 2) throw BadLine{"the button must be 1 (right) or 2 (middle)"};
        cmd.down = DownUp(t[2], "the button action");
    } else if (verb == "scroll") {
        Arity(t, 3, 3, "scroll STEPS X Y");
        cmd.verb = Verb::Scroll;
        cmd.numbers = {Number(t, 1, "STEPS"), Number(t, 2, "X"), Number(t, 3, "Y")};
    } else if (verb == "pinch") {
        Arity(t, 3, 3, "pinch FACTOR X Y");
        cmd.verb = Verb::Pinch;
        cmd.numbers = {Number(t, 1, "FACTOR"), Number(t, 2, "X"), Number(t, 3, "Y")};
        if (cmd.numbers[0] <= 0.0f) throw BadLine{"FACTOR must be more than 0"};
    } else {
        throw BadLine{fmt::format("unknown verb '{}'", verb)};
    }
    return cmd;
}

std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return std::string(s.substr(a, b - a));
}

}  // namespace

ParsedScript ParseScript(std::string_view text, std::string name) {
    ParsedScript out;
    out.name = std::move(name);
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    // Uses <= so that text after the last newline, even if empty, is handled as a line. The loop
    // still ends, because the final pass sets pos to size + 1.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view line = text.substr(pos, nl - pos);
        // Position and line number advance before the parsing, so that neither the `continue` for
        // a blank line nor a caught error can repeat a line or upset the count.
        pos = nl + 1;
        ++lineNo;
        try {
            auto tokens = Tokenize(line);
            // Blank and comment-only lines produce no command, but they have been counted, so
            // reported numbers match the file.
            if (tokens.empty()) continue;
            Command cmd = ParseLine(tokens);
            cmd.line = lineNo;
            cmd.source = Trim(line);
            out.commands.push_back(std::move(cmd));
        } catch (const BadLine& bad) {
            out.errors.push_back(fmt::format("script:{}: {}", lineNo, bad.message));
        }
    }
    return out;
}

ParsedScript LoadScriptFile(const std::string& path) {
    // Packs a load failure into a ParsedScript with one error and no commands, so callers check
    // ok() the same way as for a parse error.
    auto refuse = [&](std::string why) {
        ParsedScript out;
        out.name = path;
        out.errors.push_back(fmt::format("script: cannot read '{}': {}", path, why));
        return out;
    };
    // Folders, devices and pipes would read as an empty script or never end.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return refuse("no such file");
    if (!std::filesystem::is_regular_file(status)) return refuse("not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("it does not open");
    // One byte past the limit tells a file that is too big from one that just fits.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // Shrinks the buffer to the bytes actually read; otherwise the zero padding would be parsed as
    // script text.
    text.resize(size_t(in.gcount()));
    if (text.size() > kMaxScriptBytes)
        return refuse(fmt::format("larger than {} MB", kMaxScriptBytes / (1024 * 1024)));
    // Tests bad() rather than fail(), because a file shorter than the buffer hits the end and sets
    // failbit on a normal read.
    if (in.bad()) return refuse("a read failed");
    return ParseScript(text, path);
}

// Returns "none" for a key outside the table. ParseLine does not accept that word, so it cannot be
// read back as a key.
std::string_view KeyName(KeyCode key) {
    for (auto& k : kKeys)
        if (k.key == key) return k.name;
    return "none";
}

std::string_view PhaseName(TouchPhase phase) {
    for (auto& p : kPhases)
        if (p.phase == phase) return p.name;
    return "began";
}

}  // namespace engine::script
