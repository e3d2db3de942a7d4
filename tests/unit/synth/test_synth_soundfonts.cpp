// The module's SoundFont failures: what a user is told about a file they named.
#include <orvialsynth/synth.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// What a process writes on its standard error while it lives.
class StandardError {
  public:
    explicit StandardError(const fs::path& file) : file_(file) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StandardError() { restore(); }
    std::string text() {
        restore();
        std::ifstream in(file_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    fs::path file_;
    int saved_ = -1;
};

// A named pipe would block a reader until someone writes to it; a cut or broken file would make
// fluidsynth's second loader print assertions into the user's terminal.
TEST_F(ChosenSoundFont, a_pipe_or_a_broken_file_is_refused_at_once_and_only_our_line_is_said) {
    const char* gs = "/usr/share/sounds/sf2/FluidR3_GS.sf2";
    if (!fs::exists(gs)) GTEST_SKIP() << "FluidR3_GS.sf2 fehlt (Paket fluid-soundfont-gs)";
    std::ifstream in(gs, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(whole.size(), 200000u);
    const fs::path pipe = folder / "pipe.sf2";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    };
    std::string wrongList = whole;
    wrongList.replace(wrongList.find("pdta"), 4, "pdtx");
    // A whole frame of records all zero: fluidsynth refuses them, its second loader is asked.
    auto chunk = [](const std::string& id, const std::string& body) {
        const auto n = static_cast<std::uint32_t>(body.size());
        std::string c =
            id + std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF),
                             static_cast<char>(n >> 16 & 0xFF), static_cast<char>(n >> 24)};
        return c + body + (n % 2 ? std::string(1, '\0') : std::string());
    };
    std::string records;
    for (const auto& [id, size] : {std::pair<const char*, int>{"phdr", 38},
                                   {"pbag", 4},
                                   {"pmod", 10},
                                   {"pgen", 4},
                                   {"inst", 22},
                                   {"ibag", 4},
                                   {"imod", 10},
                                   {"igen", 4},
                                   {"shdr", 46}})
        records += chunk(id, std::string(2 * static_cast<std::size_t>(size), '\0'));
    const std::string zeros =
        chunk("RIFF", "sfbk" + chunk("LIST", "INFO" + chunk("ifil", std::string("\2\0\1\0", 4))) +
                          chunk("LIST", "sdta") + chunk("LIST", "pdta" + records));
    struct Case {
        const char* name;
        fs::path file;
        const char* reason;
    } const cases[] = {
        {"a named pipe", pipe, "sie ist keine gewöhnliche Datei"},
        {"a device", "/dev/zero", "sie ist keine gewöhnliche Datei"},
        {"cut after 100 kB", write("cut.sf2", whole.substr(0, 100000)),
         "sie ist abgeschnitten, kürzer als ihr Kopf angibt"},
        {"cut just before its end", write("end.sf2", whole.substr(0, whole.size() - 10)),
         "sie ist abgeschnitten, kürzer als ihr Kopf angibt"},
        {"five bytes", write("five.sf2", "hallo"), "sie ist keine gültige .sf2- oder .sf3-Datei"},
        {"a list of another name", write("list.sf2", wrongList),
         "sie ist keine gültige .sf2- oder .sf3-Datei"},
        {"a whole frame of empty records", write("leer.sf2", zeros),
         "sie ist keine gültige .sf2- oder .sf3-Datei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orvsynth::Options options;
        options.soundFonts = {c.file.string()};
        std::string error;
        StandardError said(folder / "stderr.txt");
        EXPECT_EQ(orvsynth::Synth::open(options, &error), nullptr);
        EXPECT_EQ(said.text(), "");
        EXPECT_NE(error.find("\"" + c.file.string() + "\" kann nicht gelesen werden: " + c.reason),
                  std::string::npos)
            << error;
    }
    // The whole file still loads.
    orvsynth::Options options;
    options.soundFonts = {write("ganz.sf2", whole).string()};
    std::string error;
    EXPECT_NE(orvsynth::Synth::open(options, &error), nullptr) << error;
}

} // namespace
