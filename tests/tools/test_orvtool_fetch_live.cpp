// orvtool fetch against the built-in sound module on a real transport: what a send set comes
// back as entries, and a device that answers nothing, wrongly, only in part or with values no
// entry can hold is told so.
#include "module_on_jack.h"
#include "orvtool_fixture.h"

#include <filesystem>

using namespace orvgs;
using namespace orvialst;

namespace {

class OrvtoolFetch : public Orvtool {
  protected:
    // The entry of a kind (and key) in the list read from the file, or null.
    const SettingEntry* find(int kind, int key = -1) const {
        for (const SettingEntry* e : listed())
            if (e->kind == kind && (key < 0 || e->values[slot::key] == key)) return e;
        return nullptr;
    }

    ToolRun fetch(const orvtest::ModuleOnJack& module, const std::string& out,
                  const std::string& timeout = "1") {
        return run({"fetch", "--device", module.inputPort(), "--input", module.outputPort(),
                    "--timeout", timeout, out});
    }
};

TEST_F(OrvtoolFetch, what_was_sent_to_the_module_comes_back_as_entries) {
    orvtest::ModuleOnJack module;
    ASSERT_TRUE(module.running()) << "no JACK server (run under with_jackd.sh) " << module.error();
    const std::string setup = writeFixture();
    const ToolRun sent = run({"send", "--device", module.inputPort(), setup});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;

    const ToolRun fetched = fetch(module, path("zurueck.orv"));
    EXPECT_EQ(fetched.exitCode, 0) << fetched.err;
    EXPECT_EQ(lines(fetched.out).size(), 36u) << fetched.out;
    EXPECT_NE(fetched.out.find("56H 01 0A 02, 6 Bytes: 6 erhalten"), std::string::npos)
        << "channel 11 is part 10" << fetched.out;

    useFile("zurueck.orv");
    clearEntries();
    ASSERT_EQ(readSettingsFile(), 1);
    // What data sets carry is back; what only controllers carry (bend range, coarse tuning,
    // the controller reset, the drum note) no device keeps under an address.
    const SettingEntry* channel = find(kindChannel, 11);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->values[slot::cafAmplitude], 70);
    EXPECT_EQ(find(kindDrum), nullptr);
    const SettingEntry* assign = find(kindAssign);
    ASSERT_NE(assign, nullptr);
    for (int part = 0; part < slotCount; ++part) {
        SCOPED_TRACE(part);
        EXPECT_EQ(assign->values[part] & 0xFF, part < 13 ? 2 : 0);
        if (part == 3) {
            EXPECT_EQ(assign->values[part] >> 8, rxNone);
        }
    }
    const SettingEntry* tuning = find(kindTuning);
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning->values[slot::keyShift], 40);
    const SettingEntry* reverb = find(kindReverb);
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(reverb->values[slot::reverbType], 4);
    EXPECT_EQ(reverb->values[slot::reverbTime], 70);
    const SettingEntry* chorus = find(kindChorus);
    ASSERT_NE(chorus, nullptr);
    EXPECT_EQ(chorus->values[slot::chorusRate], 3);
}

TEST_F(OrvtoolFetch, a_device_that_answers_wrongly_or_not_at_all_fails_and_says_why) {
    struct Case {
        orvtest::ModuleAnswers how;
        const char* told;
        bool written;      // whether what did come is kept
        std::size_t asked; // requests: a map that stays silent is not asked further
    } const cases[] = {
        {orvtest::ModuleAnswers::never, "nicht geantwortet", false, 2},
        {orvtest::ModuleAnswers::badChecksum, "Prüfsumme", false, 36},
        {orvtest::ModuleAnswers::halfOfEach, "Das Gerät hat nur", true, 36},
        // Every request answered whole, but with values no entry can hold: they are missing.
        {orvtest::ModuleAnswers::allHigh, "beantwortete Werte wurden nicht übernommen", true, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        orvtest::ModuleOnJack module(c.how);
        ASSERT_TRUE(module.running()) << module.error();
        const std::string out = path("geholt.orv");
        std::filesystem::remove(out);
        const ToolRun fetched = fetch(module, out, "0.3");
        EXPECT_EQ(fetched.exitCode, 1);
        EXPECT_NE(fetched.err.find(c.told), std::string::npos) << fetched.err;
        EXPECT_EQ(std::filesystem::exists(out), c.written) << fetched.err;
        EXPECT_EQ(lines(fetched.out).size(), c.asked) << fetched.out;
    }
}

} // namespace
