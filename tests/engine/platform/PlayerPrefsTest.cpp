/*
 * Checks the preference store through its public calls against real SQLite files in a directory of
 * each test's own, and proves many results by closing and opening again, so that the file and not
 * memory answers. The store and the log history are shared by the whole process, so the fixture
 * clears the log before a test and closes the store after it. Two rules run through the cases: a
 * damaged file is moved aside with its bytes kept, while a healthy one that is locked, read-only
 * or out of room stays in place. Faults that would strike the whole process happen in forked
 * children.
 */
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs `body` in a child process (for faults that must not reach this one: file size limits,
// another user); returns what the child reported, "" when all held.
std::string InChild(const std::function<std::string()>& body) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    // The child leaves through _exit, so neither the fixture's TearDown nor the test program's
    // exit handlers run in it.
    if (child == 0) {
        close(out[0]);
        const std::string failure = body();
        if (!failure.empty()) (void)!write(out[1], failure.data(), failure.size());
        _exit(failure.empty() ? 0 : 1);
    }
    // Without this close the read below would never meet end of file. The report is read before
    // waitpid, since a child blocked on a full pipe would never exit.
    close(out[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) report.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child died: " + report;
    // A nonzero exit without text must still count as a failure, because callers take an empty
    // string as success.
    if (WEXITSTATUS(status) != 0 && report.empty()) return "the child failed";
    return report;
}

// A gtest failure recorded in the child would be lost with it, so the condition's text is returned
// instead. It works only inside a body that returns std::string.
#define CHILD_CHECK(cond)                                          \
    do {                                                           \
        if (!(cond)) return std::string("failed in child: ") + #cond; \
    } while (0)

size_t LogLines(std::string_view text) {
    const auto& lines = Log::History();
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The -wal and -shm companions are left out, so one store moved aside counts as one entry.
std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> aside;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.sqlite.corrupt-") == 0 &&
            e.path().filename().string().find("-wal") == std::string::npos &&
            e.path().filename().string().find("-shm") == std::string::npos)
            aside.push_back(e.path());
    return aside;
}

}  // namespace

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory is only cleared here, not created: Open() makes it, and a test that places
        // a file first creates it itself.
        dir = fs::temp_directory_path() / ("bq-prefs-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        fs::remove_all(dir);
        Log::SetEcho(true);
    }
    fs::path dir;
};

TEST_F(PlayerPrefsTest, ValuesSurviveReopeningAndKeepTheirKind) {
    PlayerPrefs::Open(dir.string());
    ASSERT_FALSE(PlayerPrefs::IsInMemory());
    PlayerPrefs::SetInt("gemsBalance", 3);
    PlayerPrefs::SetString("Settings", R"({"Quality":2,"TactileResponse":true,"SoundOn":true,"MusicOn":false})");
    PlayerPrefs::SetString("LastCompletedLevelID", "Level1");
    PlayerPrefs::SetInt("LastCompletedLevelID", 5);  // a key changes kind on write
    PlayerPrefs::DeleteKey("missing");
    PlayerPrefs::Close();

    PlayerPrefs::Open(dir.string());
    EXPECT_EQ(PlayerPrefs::GetInt("gemsBalance"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("Settings"),
              R"({"Quality":2,"TactileResponse":true,"SoundOn":true,"MusicOn":false})");
    EXPECT_EQ(PlayerPrefs::GetInt("LastCompletedLevelID"), 5);
    // The earlier string went with the change of kind, so a string read falls back to its default.
    EXPECT_EQ(PlayerPrefs::GetString("LastCompletedLevelID", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 7), 7);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.string());
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    // Values pinned for the run come back after a wipe, and only for this run.
    PlayerPrefs::PinInt("Level1", 1);
    PlayerPrefs::PinString("LastCompletedLevelID", "Level1");
    PlayerPrefs::SetInt("gemsBalance", 9);
    PlayerPrefs::DeleteAll();
    // gemsBalance is wiped like any other value, but both pins are back at once. Keys() gives them
    // in sorted order, "La" before "Le".
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"LastCompletedLevelID", "Level1"}));
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.string());
    // The pinned value reached the file, so it is read back, but the pin itself did not outlive
    // the reopening: the next wipe leaves nothing.
    EXPECT_EQ(PlayerPrefs::GetInt("Level1"), 1);
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

// Only a store SQLite itself finds damaged is moved aside; the player's bytes are kept.
TEST_F(PlayerPrefsTest, DamagedStoreIsMovedAsideAndAFreshOneUsed) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    // The last case is a sound SQLite file whose prefs table has other columns, which is treated
    // as damage too.
    const Case cases[] = {
        {"not a database", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(8192, 'x'); }},
        {"a page overwritten",
         [](const fs::path& f) {
             // 300 values of 100 bytes fill about 30000 bytes, well past three pages of 4096. The
             // overwrite at 3 * 4096 + 64 = 12352 then falls inside the fourth page and, at 600
             // bytes, stays in it, leaving the file header intact.
             PlayerPrefs::Open(f.parent_path().string());
             for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
             PlayerPrefs::Close();
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(3 * 4096 + 64);
             io << std::string(600, '\xff');
         }},
        {"no preference table in it", [](const fs::path& f) { Sql(f, "CREATE TABLE prefs (a, b);"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / "prefs.sqlite";
        c.damage(file);
        // Taken before Open(), which is what moves the file. The log is cleared so that a line
        // from the case before cannot satisfy the check.
        const std::string before = Bytes(file);
        Log::ClearHistory();
        PlayerPrefs::Open(dir.string());
        EXPECT_FALSE(PlayerPrefs::IsInMemory());
        EXPECT_TRUE(Log::Contains("moved it aside"));
        const auto aside = MovedAside(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(Bytes(aside[0]) == before) << "the player's file is kept as it was";
        PlayerPrefs::SetInt("x", 1);
        PlayerPrefs::Close();
        PlayerPrefs::Open(dir.string());
        EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
        PlayerPrefs::Close();
    }
}

// Rows another writer left: no key or no value read as absent (one line), integers whole.
TEST_F(PlayerPrefsTest, RowsWrittenByOthersReadWholeOrAsAbsent) {
    fs::create_directories(dir);
    // SQLite lets a TEXT primary key hold several NULLs, so both keyless rows go in, and an
    // INTEGER column keeps 2.5 as a real number.
    Sql(dir / "prefs.sqlite",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, ivalue INTEGER, svalue TEXT);"
        "INSERT INTO prefs VALUES (NULL, 1, NULL), (NULL, NULL, 'x'), ('noValue', NULL, NULL),"
        " ('real', 2.5, NULL), ('max', 9223372036854775807, NULL), ('min', -9223372036854775808, NULL),"
        " ('above', 2147483648, NULL), ('below', -2147483649, NULL), ('gemsBalance', 12, NULL),"
        " ('Settings', NULL, 'text');");
    PlayerPrefs::Open(dir.string());
    ASSERT_FALSE(PlayerPrefs::IsInMemory());
    EXPECT_EQ(LogLines("have no key or no value"), 1u);
    struct Case {
        const char* key;
        const char* text;  // nullptr: absent
        int asInt;
    };
    // -7 is the default passed to GetInt, so it marks a value that cannot be read as an integer.
    // Numbers beyond 32 bits are clamped: 2147483648 is one past INT32_MAX and reads as INT32_MAX,
    // while the text form keeps all digits.
    const Case cases[] = {
        {"noValue", nullptr, -7},
        {"real", nullptr, -7},
        {"max", "9223372036854775807", INT32_MAX},
        {"min", "-9223372036854775808", INT32_MIN},
        {"above", "2147483648", INT32_MAX},
        {"below", "-2147483649", INT32_MIN},
        {"gemsBalance", "12", 12},
        {"Settings", "text", -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto text = PlayerPrefs::GetAsText(c.key);
        EXPECT_EQ(text.has_value(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(*text, c.text);
        }
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -7), c.asInt);
    }
    EXPECT_EQ(PlayerPrefs::GetInt64("max"), INT64_MAX);
    // Rows from others do not make the store damaged: it still takes writes and is not moved
    // aside.
    PlayerPrefs::SetInt("gemsBalance", 13);
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.string());
    EXPECT_EQ(PlayerPrefs::GetInt("gemsBalance"), 13);
    EXPECT_TRUE(MovedAside(dir).empty());
}

TEST_F(PlayerPrefsTest, UnusableDirectoryPlaysFromMemory) {
    // A path below a regular file can never hold a store, whoever runs the test.
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    PlayerPrefs::Open((dir / "file" / "sub").string());
    EXPECT_TRUE(PlayerPrefs::IsInMemory());
    EXPECT_EQ(LogLines("playing on from memory"), 1u);
    PlayerPrefs::SetInt("k", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
    // With no file to write to, Save() must not claim success, so the change stays flagged as
    // unsaved.
    PlayerPrefs::Save();
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
}

// A store that is healthy but not writable now is never moved aside or emptied.
class UnavailableStoreTest : public PlayerPrefsTest {
protected:
    void SetUp() override {
        PlayerPrefsTest::SetUp();
        PlayerPrefs::Open(dir.string());
        PlayerPrefs::SetInt("gemsBalance", 7);
        PlayerPrefs::SetString("Settings", "kept");
        PlayerPrefs::Close();
        file = dir / "prefs.sqlite";
        Log::ClearHistory();
    }
    // The file as the next healthy start finds it.
    void ExpectKeptWith(const std::vector<std::pair<std::string, int>>& ints) {
        EXPECT_TRUE(MovedAside(dir).empty());
        // Reopening drops what the run held in memory, so the checks below see what the file
        // holds.
        PlayerPrefs::Close();
        PlayerPrefs::Open(dir.string());
        ASSERT_FALSE(PlayerPrefs::IsInMemory());
        EXPECT_EQ(PlayerPrefs::GetString("Settings"), "kept");
        for (const auto& [key, value] : ints) EXPECT_EQ(PlayerPrefs::GetInt(key), value) << key;
    }
    fs::path file;
};

TEST_F(UnavailableStoreTest, LockedPastTheTimeOutPlaysFromDefaultsAndTakesTheFileOnceFree) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode the lock outlives the COMMIT and is held until the connection
    // closes. The UPDATE sets a value to itself: it takes the write lock without changing the
    // data.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           " UPDATE prefs SET ivalue=ivalue WHERE key='gemsBalance'; COMMIT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    PlayerPrefs::Open(dir.string());
    EXPECT_TRUE(PlayerPrefs::IsInMemory());
    EXPECT_FALSE(PlayerPrefs::IsReadOnly()) << "a locked file cannot even be read";
    EXPECT_EQ(LogLines("Preferences:"), 1u);
    // What a run decides from defaults: a progress wipe, a balance worked out from nothing.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("gemsBalance", 1);
    PlayerPrefs::Save();
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());

    sqlite3_close(other);
    // Save() tries the file again. The run never read it, so its wipe and its balance of 1 are
    // dropped and the stored 7 wins.
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_FALSE(PlayerPrefs::IsInMemory());
    EXPECT_EQ(PlayerPrefs::GetInt("gemsBalance"), 7) << "the file's values replace the run's";
    EXPECT_TRUE(Log::Contains("its values replace the"));
    PlayerPrefs::SetInt("Level1", 1);  // and from now on writes go through
    ExpectKeptWith({{"gemsBalance", 7}, {"Level1", 1}});
}

TEST_F(UnavailableStoreTest, ReadOnlyFolderIsReadAndWrittenNever) {
    // root writes anywhere: the child becomes nobody, who may read the folder and file only
    chmod(dir.c_str(), geteuid() == 0 ? 0755 : 0555);
    chmod(file.c_str(), geteuid() == 0 ? 0644 : 0444);
    const std::string failure = InChild([&]() -> std::string {
        // The group goes first, since after setuid the process may no longer change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return "skip: cannot become nobody";
        PlayerPrefs::Open(dir.string());
        CHILD_CHECK(PlayerPrefs::IsReadOnly());
        CHILD_CHECK(PlayerPrefs::GetInt("gemsBalance") == 7);
        CHILD_CHECK(PlayerPrefs::GetString("Settings") == "kept");
        PlayerPrefs::SetInt("gemsBalance", 8);
        PlayerPrefs::Save();
        CHILD_CHECK(PlayerPrefs::GetInt("gemsBalance") == 8);
        CHILD_CHECK(PlayerPrefs::HasUnsavedChanges());
        CHILD_CHECK(LogLines("Preferences:") == 1);
        CHILD_CHECK(Log::Contains("read it as it is"));
        PlayerPrefs::Close();
        return "";
    });
    // Restored before the skip or a check can leave the test, because TearDown needs a writable
    // folder to delete its contents.
    chmod(dir.c_str(), 0755);
    chmod(file.c_str(), 0644);
    if (failure.rfind("skip: ", 0) == 0) GTEST_SKIP() << failure;
    EXPECT_EQ(failure, "");
    ExpectKeptWith({{"gemsBalance", 7}});
}

TEST_F(UnavailableStoreTest, FullDiskKeepsTheFileAndWritesWhenThereIsRoomAgain) {
    const std::string failure = InChild([&]() -> std::string {
        // Writing past the size limit raises SIGXFSZ, which would kill the child; ignored, it lets
        // the write fail with an error instead. Only the soft limit drops to 0, so it can be
        // raised again without privileges, and the limit does not touch the pipe that carries the
        // report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit full{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &full);
        // A start on a full disk reads the store as it is.
        PlayerPrefs::Open(dir.string());
        CHILD_CHECK(PlayerPrefs::IsReadOnly());
        CHILD_CHECK(PlayerPrefs::GetInt("gemsBalance") == 7);
        PlayerPrefs::Close();

        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &room);
        PlayerPrefs::Open(dir.string());
        CHILD_CHECK(!PlayerPrefs::IsInMemory());
        setrlimit(RLIMIT_FSIZE, &full);  // the disk fills up during play
        PlayerPrefs::SetInt("gemsBalance", 9);
        PlayerPrefs::SetInt("Level2", 1);
        CHILD_CHECK(PlayerPrefs::IsInMemory());
        CHILD_CHECK(PlayerPrefs::GetInt("gemsBalance") == 9);
        CHILD_CHECK(LogLines("could not write") == 1);
        setrlimit(RLIMIT_FSIZE, &room);
        // Save() writes the run's values back once there is room. Unlike the locked case, this run
        // began by reading the file, so its 9 replaces the stored 7.
        PlayerPrefs::Save();
        CHILD_CHECK(!PlayerPrefs::HasUnsavedChanges());
        PlayerPrefs::Close();
        return "";
    });
    EXPECT_EQ(failure, "");
    ExpectKeptWith({{"gemsBalance", 9}, {"Level2", 1}});
}

// A writer killed at random moments leaves each key with a whole value it wrote, each batch whole.
TEST_F(PlayerPrefsTest, KillDuringWritesNeverLeavesATornValue) {
    const std::string big(4000, 'v');
    for (int round = 0; round < 5; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PlayerPrefs::Open(dir.string());
            for (int i = 0;; ++i) {
                PlayerPrefs::SetString("text", big + std::to_string(i));
                PlayerPrefs::SetInt("counter", i);
                // The batch lasts to the end of this pass and joins the two writes after it.
                PlayerPrefs::Batch batch;
                PlayerPrefs::SetInt("paired", i);
                PlayerPrefs::SetString("pairedText", big + std::to_string(i));
            }
        }
        // Waits 20, 27, 34, 41 and 48 ms, so the rounds are cut off after different lengths of
        // time.
        usleep(20000 + round * 7000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        PlayerPrefs::Open(dir.string());
        ASSERT_FALSE(PlayerPrefs::IsInMemory());
        std::string text = PlayerPrefs::GetString("text");
        if (!text.empty()) {
            ASSERT_EQ(text.compare(0, big.size(), big), 0);
            int n = std::stoi(text.substr(big.size()));
            // text is written before counter, so a kill between the two can leave text at 12 and
            // counter at 11. In a fresh store killed after the first text, counter is absent and
            // the default -1 is n - 1 for n = 0.
            int counter = PlayerPrefs::GetInt("counter", -1);
            EXPECT_TRUE(counter == n || counter == n - 1) << counter << " vs " << n;
        }
        // A batch lands whole or not at all.
        const auto paired = PlayerPrefs::GetAsText("paired");
        // With paired at 12 the text must end in 12; with paired absent the text must be absent
        // too.
        EXPECT_EQ(PlayerPrefs::GetString("pairedText"), paired ? big + *paired : "");
        // Closed before the next fork, as an SQLite connection must not be carried into a child.
        PlayerPrefs::Close();
    }
}
