/*
 * Checks that stored preferences survive closing and reopening, a corrupt file, an unwritable
 * directory and a writer killed part way. The store is reached through static calls, so each test
 * opens it itself on a directory named after that test, and the fixture closes it and deletes the
 * directory afterwards. Closing and reopening within a test is how it tells values that reached
 * the disk from values held in memory. Log history is cleared before each test because two of them
 * look for particular messages.
 */
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs apart. The directory is removed but not
        // created, so the tests that open it directly also rely on Open to make it.
        dir = fs::temp_directory_path() / ("bq-prefs-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    void TearDown() override {
        // The store is closed before its directory is deleted. Some tests have already closed it
        // by now, so Close has to accept a second call.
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
    // The key holds an int by now, so reading it as a string gives the default and not "5".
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
    // The ordinary key gemsBalance is gone while both pinned keys are back. Keys are expected in
    // alphabetical order, not in the order they were pinned.
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"LastCompletedLevelID", "Level1"}));
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.string());
    EXPECT_EQ(PlayerPrefs::GetInt("Level1"), 1);
    // The pinned value was still stored after reopening, but Close ended the pin itself, so this
    // wipe removes it for good.
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(PlayerPrefsTest, CorruptStoreIsMovedAsideAndAFreshOneUsed) {
    fs::create_directories(dir);
    {
        std::ofstream bad(dir / "prefs.sqlite", std::ios::binary);
        // An SQLite file starts with a fixed header text, so a file full of 'x' cannot be taken
        // for a database. The enclosing block closes the stream before the store is opened.
        bad << std::string(8192, 'x');
    }
    PlayerPrefs::Open(dir.string());
    EXPECT_FALSE(PlayerPrefs::IsInMemory());
    EXPECT_TRUE(Log::Contains("moved it aside"));
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.sqlite.corrupt-") == 0) {
            ++aside;
            EXPECT_EQ(fs::file_size(e.path()), 8192u);  // the player's file is kept as it was
        }
    EXPECT_EQ(aside, 1);
    PlayerPrefs::SetInt("x", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

TEST_F(PlayerPrefsTest, UnwritableDirectoryFallsBackToMemory) {
    if (geteuid() == 0) {
        // root writes anywhere; use a path below a regular file instead
        fs::create_directories(dir);
        std::ofstream(dir / "file") << "x";
        // A regular file stands where a directory is needed, so creating the path fails whatever
        // the user's rights.
        PlayerPrefs::Open((dir / "file" / "sub").string());
    } else {
        fs::create_directories(dir);
        // Mode 0500 allows reading and entering the directory but not creating "sub" in it. Write
        // permission is restored right after Open so that TearDown can delete the directory.
        chmod(dir.c_str(), 0500);
        PlayerPrefs::Open((dir / "sub").string());
        chmod(dir.c_str(), 0700);
    }
    EXPECT_TRUE(PlayerPrefs::IsInMemory());
    EXPECT_TRUE(Log::Contains("for this run only"));
    PlayerPrefs::SetInt("k", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
}

// A writer killed at random moments leaves each key with a whole value it wrote.
TEST_F(PlayerPrefsTest, KillDuringWritesNeverLeavesATornValue) {
    const std::string big(4000, 'v');
    for (int round = 0; round < 5; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PlayerPrefs::Open(dir.string());
            // The child leaves this loop only by being killed, so it never returns into the test
            // framework or runs TearDown. The number appended to the text tells the parent which
            // pass wrote it.
            for (int i = 0;; ++i) {
                PlayerPrefs::SetString("text", big + std::to_string(i));
                PlayerPrefs::SetInt("counter", i);
            }
        }
        // The delay grows from 20 ms to 48 ms in steps of 7 ms, so the kill lands at a different
        // point in each round.
        usleep(20000 + round * 7000);
        kill(child, SIGKILL);
        // Waiting for the child ensures it has ended, and its file locks with it, before the
        // parent opens the same store.
        waitpid(child, nullptr, 0);
        PlayerPrefs::Open(dir.string());
        ASSERT_FALSE(PlayerPrefs::IsInMemory());
        std::string text = PlayerPrefs::GetString("text");
        // An empty text means the child died before its first write was stored, which leaves
        // nothing to compare.
        if (!text.empty()) {
            ASSERT_EQ(text.compare(0, big.size(), big), 0);
            int n = std::stoi(text.substr(big.size()));
            int counter = PlayerPrefs::GetInt("counter", -1);
            // The text is written before the counter, so a kill between the two leaves the counter
            // one behind, such as text 57 with counter 56. On a fresh store, a kill after text 0
            // leaves no counter, and the default of -1 still equals n - 1.
            EXPECT_TRUE(counter == n || counter == n - 1) << counter << " vs " << n;
        }
        PlayerPrefs::Close();
    }
}
