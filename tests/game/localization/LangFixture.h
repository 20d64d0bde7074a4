/*
 * Writes a few tab-separated sheets to a temporary directory and makes it an asset root, so tests
 * of Lang work on known texts. SetUp sets the files, the root and the device language before
 * resetting Lang, and TearDown undoes them all. RunOnDevice repeats only the last two steps,
 * keeping the same files.
 */
#pragma once
// A small content root of its own: three languages in Interface, a Predef sheet and plural rules,
// with German missing one text and Italian an empty column.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/scene/AssetDatabase.h"
#include "game/localization/Lang.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

class LangFixture : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's files.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("bq-lang-" + std::to_string(::getpid()));

    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
        Write("languages/LocalizationSettings.json",
              R"({ "type": "LocalizationSettings", "sheetTitles": ["Interface", "common"], "defaultLangCode": "EN" })");
        // The doubled backslash writes a backslash and an n, as a real line break would split the
        // row.
        Write("languages/Interface.tsv",
              "key\tEN\tDE\tFR\tIT\n"
              "TITLE\tHello\tHallo\tBonjour\t\n"
              "ONLY_EN\tEnglish only\t\t\t\n"
              "TWO_LINES\tOne\\nTwo\tEins\\nZwei\tUn\\nDeux\t\n");
        // ONLY_EN is in Interface too, with other text, so a result shows which sheet answered.
        Write("languages/Predef.tsv",
              "key\tEN\tDE\tFR\n"
              "ONLY_EN\tShared\tGeteilt\t\n"
              "GAME\tBramble\tBramble\tBramble\n");
        // The first pattern takes 1 in English and German but 0 or 1 in French, and the second
        // takes the rest.
        Write("languages/common.tsv",
              "key\tEN\tDE\tFR\n"
              "plural_forms\t^1$;.*\t^1$;.*\t^[01]$;.*\n");
        engine::AssetDatabase::Get().AddRoot(root.string());
        engine::AssetDatabase::Get().Clear();
        engine::Device::SetLanguageOverride("en_US.UTF-8");
        game::Lang::Reset();
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        game::Lang::Reset();
        engine::Device::SetLanguageOverride({});
        engine::AssetDatabase::Get().RemoveRoot(root.string());
        engine::AssetDatabase::Get().Clear();
        std::filesystem::remove_all(root);
        engine::Log::SetEcho(true);
    }
    void Write(const std::string& path, const std::string& text) {
        const auto file = root / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(file) << text;
    }
    /// Starts over as a new run on a device with this language tag.
    static void RunOnDevice(const std::string& tag) {
        engine::Device::SetLanguageOverride(tag);
        game::Lang::Reset();
    }
};
