// The module's SoundFont failures: what a user is told about a file they named.
#include <orvialsynth/synth.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct FontCase {
    const char* name;
    const char* file;    // under the test's folder
    const char* content; // nullptr: not made
    bool folder;
    const char* reason;
};

class ChosenSoundFont : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orvial-soundfont-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(ChosenSoundFont, a_file_the_user_named_is_told_with_its_reason_and_no_package) {
    const FontCase cases[] = {
        {"missing", "fehlt.sf2", nullptr, false, "die Datei fehlt"},
        {"in_a_missing_folder", "nirgends/klang.sf2", nullptr, false, "die Datei fehlt"},
        {"a_folder", "ordner.sf2", nullptr, true, "das ist ein Verzeichnis"},
        {"no_soundfont", "kaputt.sf2", "kein RIFF", false,
         "sie ist keine gültige .sf2- oder .sf3-Datei"},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.file;
        if (c.folder) fs::create_directory(file);
        if (c.content) {
            std::FILE* f = std::fopen(file.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs(c.content, f);
            std::fclose(f);
        }
        orvsynth::Options options;
        options.soundFonts = {file.string()};
        std::string error;
        EXPECT_EQ(orvsynth::Synth::open(options, &error), nullptr);
        EXPECT_EQ(error, "Die SoundFont-Datei \"" + file.string() +
                             "\" kann nicht gelesen werden: " + c.reason +
                             ". Bitte eine andere .sf2- oder .sf3-Datei nennen.");
        EXPECT_EQ(error.find("fluid-soundfont"), std::string::npos) << error;
    }
}

TEST_F(ChosenSoundFont, a_later_file_that_fails_is_told_even_after_a_good_one) {
    const char* gm = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    if (!fs::exists(gm)) GTEST_SKIP() << "FluidR3_GM.sf2 fehlt (Paket fluid-soundfont-gm)";
    orvsynth::Options options;
    const fs::path missing = folder / "fehlt.sf3";
    options.soundFonts = {gm, missing.string()};
    std::string error;
    EXPECT_EQ(orvsynth::Synth::open(options, &error), nullptr);
    EXPECT_NE(error.find("\"" + missing.string() + "\" kann nicht gelesen werden: die Datei fehlt"),
              std::string::npos)
        << error;
}

} // namespace
