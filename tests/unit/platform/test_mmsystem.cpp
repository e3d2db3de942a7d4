// MMSYSTEM through the test back-end, the error texts, and the real back-end on a machine with
// no JACK server.
#include "core/config.h"
#include "win/mmsystem.h"
#include "win/testing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace win;
using win::testing::FakeMidi;
using win::testing::FakeMidiSetup;

namespace {

FakeMidiSetup twoPorts() {
    FakeMidiSetup s;
    s.outputs = {{"VAV-10 MIDI"}, {"orvcapture:in"}};
    s.inputs = {{"VAV-10 MIDI In"}};
    return s;
}

// An open output on the fake, closed at the end unless a test did so.
class FakeOutput : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), 0); }
    void TearDown() override {
        if (midi.openHandles() > 0) midiOutClose(out);
        EXPECT_EQ(midi.openHandles(), 0);
    }
    FakeMidi midi{twoPorts()};
    HMIDIOUT out = 0;
};

std::string nameOf(UINT id) {
    MIDIOUTCAPS caps;
    return midiOutGetDevCaps(id, &caps, sizeof caps) == 0 ? caps.szPname : "<failed>";
}

// --- the device table -------------------------------------------------------------------------

TEST(FakeDevices, counts_and_names_come_from_the_setup) {
    FakeMidiSetup setup = twoPorts();
    setup.outputs.push_back({"A very long name of a sound module port"});
    FakeMidi midi(setup);
    EXPECT_EQ(midiOutGetNumDevs(), 3);
    EXPECT_EQ(midiInGetNumDevs(), 1);
    EXPECT_EQ(nameOf(0), "VAV-10 MIDI");
    EXPECT_EQ(nameOf(2), "A very long name of a sound mod"); // 31 bytes and the NUL
    MIDIINCAPS in;
    ASSERT_EQ(midiInGetDevCaps(0, &in, sizeof in), 0);
    EXPECT_STREQ(in.szPname, "VAV-10 MIDI In");

    MIDIOUTCAPS caps;
    ASSERT_EQ(midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps), 0);
    EXPECT_STREQ(caps.szPname, "MIDI Mapper");
    EXPECT_EQ(caps.wTechnology, 5); // the mapper
    ASSERT_EQ(midiOutGetDevCaps(1, &caps, sizeof caps), 0);
    EXPECT_EQ(caps.wTechnology, 1); // a MIDI port
    EXPECT_EQ(caps.wChannelMask, 0xFFFF);
}

TEST(FakeDevices, whole_port_names_are_not_cut_and_only_the_mapper_is_a_virtual_port) {
    FakeMidiSetup setup = twoPorts();
    const std::string longName = "A very long name of a sound module port";
    setup.outputs.push_back({longName});
    setup.mapperConnected = false;
    FakeMidi midi(setup);
    char name[64];
    ASSERT_EQ(midiOutGetPortName(2, name, sizeof name), 0);
    EXPECT_EQ(name, longName);
    ASSERT_EQ(midiOutGetPortName(2, name, 10), 0);
    EXPECT_STREQ(name, "A very lo"); // what fits, with the NUL
    ASSERT_EQ(midiInGetPortName(0, name, sizeof name), 0);
    EXPECT_STREQ(name, "VAV-10 MIDI In");
    EXPECT_EQ(midiOutGetPortName(3, name, sizeof name), MMSYSERR_BADDEVICEID);

    HMIDIOUT port = 0, mapper = 0;
    ASSERT_EQ(midiOutOpen(&port, 0, 0, 0, CALLBACK_NULL), 0);
    ASSERT_EQ(midiOutOpen(&mapper, MIDI_MAPPER, 0, 0, CALLBACK_NULL), 0);
    BOOL connected = 1;
    EXPECT_EQ(midiOutGetVirtualPort(port, name, sizeof name, &connected), MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(midiOutGetVirtualPort(mapper, name, sizeof name, &connected), 0);
    EXPECT_EQ(connected, 0);
    midi.setup().mapperConnected = true;
    EXPECT_EQ(midiOutGetVirtualPort(mapper, name, sizeof name, &connected), 0);
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(midiOutGetVirtualPort(0, name, sizeof name, &connected), MMSYSERR_INVALHANDLE);
    midiOutClose(port);
    midiOutClose(mapper);
}

TEST(FakeDevices, bad_ids_failed_caps_and_a_missing_mapper) {
    FakeMidiSetup setup = twoPorts();
    setup.outputs[1].capsFail = true;
    setup.mapperAvailable = false;
    FakeMidi midi(setup);
    MIDIOUTCAPS caps;
    MIDIINCAPS in;
    EXPECT_EQ(midiOutGetDevCaps(2, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(midiInGetDevCaps(1, &in, sizeof in), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(midiInGetDevCaps(MIDI_MAPPER, &in, sizeof in), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(midiOutGetDevCaps(1, &caps, sizeof caps), MMSYSERR_NODRIVER);
    EXPECT_EQ(midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps), MMSYSERR_NODRIVER);
    EXPECT_EQ(midiOutGetDevCaps(0, nullptr, sizeof caps), MMSYSERR_INVALPARAM);

    HMIDIOUT h = 77;
    EXPECT_EQ(midiOutOpen(&h, MIDI_MAPPER, 0, 0, 0), MMSYSERR_NODRIVER);
    EXPECT_EQ(h, 0);
    h = 77;
    EXPECT_EQ(midiOutOpen(&h, 2, 0, 0, 0), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(h, 0);
    HMIDIIN hin = 77;
    EXPECT_EQ(midiInOpen(&hin, 1, 0, 0, 0), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(hin, 0);
    EXPECT_EQ(midi.openHandles(), 0);
}

TEST(FakeDevices, short_caps_structures_get_what_fits) {
    FakeMidi midi(twoPorts());
    MIDIOUTCAPS caps;
    std::memset(static_cast<void*>(&caps), 0x55, sizeof caps);
    const UINT upToName = offsetof(MIDIOUTCAPS, szPname) + 4;
    ASSERT_EQ(midiOutGetDevCaps(0, &caps, upToName), 0);
    EXPECT_EQ(std::string(caps.szPname, 4), "VAV-");
    EXPECT_EQ(static_cast<unsigned char>(caps.szPname[4]), 0x55); // untouched past the size
}

TEST(FakeDevices, open_errors_are_answered_and_leave_no_handle) {
    for (MMRESULT error : {MMSYSERR_ALLOCATED, MIDIERR_NODEVICE, MMSYSERR_NOMEM}) {
        FakeMidiSetup setup = twoPorts();
        setup.outputs[0].openError = error;
        setup.inputs[0].openError = error;
        setup.mapperOpenError = error;
        FakeMidi midi(setup);
        HMIDIOUT h = 1;
        HMIDIIN hin = 1;
        EXPECT_EQ(midiOutOpen(&h, 0, 0, 0, 0), error);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(midiOutOpen(&h, MIDI_MAPPER, 0, 0, 0), error);
        EXPECT_EQ(midiInOpen(&hin, 0, 0, 0, 0), error);
        EXPECT_EQ(hin, 0);
        EXPECT_EQ(midi.openHandles(), 0);
        // The other device still opens.
        ASSERT_EQ(midiOutOpen(&h, 1, 0, 0, 0), 0);
        EXPECT_EQ(midiOutClose(h), 0);
    }
}

// --- handles ----------------------------------------------------------------------------------

TEST(FakeHandles, each_open_is_its_own_handle_and_knows_its_device) {
    FakeMidi midi(twoPorts());
    HMIDIOUT a = 0, b = 0, mapper = 0;
    HMIDIIN in = 0;
    ASSERT_EQ(midiOutOpen(&a, 1, 0, 0, 0), 0);
    ASSERT_EQ(midiOutOpen(&b, 1, 0, 0, 0), 0);
    ASSERT_EQ(midiOutOpen(&mapper, MIDI_MAPPER, 0, 0, 0), 0);
    ASSERT_EQ(midiInOpen(&in, 0, 0, 0, 0), 0);
    EXPECT_EQ(std::set<HANDLE>({a, b, mapper, in}).size(), 4u);
    EXPECT_EQ(midi.openHandles(), 4);

    UINT id = 99;
    EXPECT_EQ(midiOutGetID(b, &id), 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(midiOutGetID(mapper, &id), 0);
    EXPECT_EQ(id, MIDI_MAPPER);
    EXPECT_EQ(midiInGetID(in, &id), 0);
    EXPECT_EQ(id, 0);
    // An input handle is no output handle, and the other way round.
    EXPECT_EQ(midiOutGetID(in, &id), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiInClose(a), MMSYSERR_INVALHANDLE);

    EXPECT_EQ(midiOutClose(a), 0);
    EXPECT_EQ(midiOutClose(b), 0);
    EXPECT_EQ(midiOutClose(mapper), 0);
    EXPECT_EQ(midiInClose(in), 0);
    EXPECT_EQ(midi.openHandles(), 0);
}

TEST(FakeHandles, a_closed_handle_is_dead_for_every_call) {
    FakeMidi midi(twoPorts());
    HMIDIOUT out = 0;
    HMIDIIN in = 0;
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, 0), 0);
    ASSERT_EQ(midiInOpen(&in, 0, 0, 0, 0), 0);
    ASSERT_EQ(midiOutClose(out), 0);
    ASSERT_EQ(midiInClose(in), 0);

    UINT id;
    MIDIHDR header;
    char data[] = "\xF0\x7E\x7F\x09\x01\xF7";
    header.lpData = data;
    header.dwBufferLength = 6;
    EXPECT_EQ(midiOutShortMsg(out, 0x00403C90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutUnprepareHeader(out, &header, sizeof header), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutGetID(out, &id), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiInGetID(in, &id), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiInClose(in), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(0), MMSYSERR_INVALHANDLE);
    EXPECT_TRUE(midi.sentBytes().empty());
}

TEST(FakeHandles, handles_left_open_die_with_the_fake) {
    HMIDIOUT out = 0;
    {
        FakeMidi midi(twoPorts());
        ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, 0), 0);
    }
    FakeMidi next(twoPorts());
    EXPECT_EQ(midiOutShortMsg(out, 0x00403C90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(next.openHandles(), 0);
}

TEST(FakeHandles, a_close_error_keeps_the_device_open) {
    FakeMidiSetup setup = twoPorts();
    setup.outputs[0].closeError = MMSYSERR_ERROR;
    FakeMidi midi(setup);
    HMIDIOUT out = 0;
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, 0), 0);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_ERROR);
    EXPECT_EQ(midi.openHandles(), 1);
    EXPECT_EQ(midiOutShortMsg(out, 0x000000FE), 0);
    midi.setup().outputs[0].closeError = MMSYSERR_NOERROR;
    EXPECT_EQ(midiOutClose(out), 0);
    EXPECT_EQ(midi.openHandles(), 0);
}

TEST_F(FakeOutput, get_id_errors_and_missing_pointers) {
    UINT id = 5;
    EXPECT_EQ(midiOutGetID(out, nullptr), MMSYSERR_INVALPARAM);
    midi.setup().getIdError = MMSYSERR_NODRIVER;
    EXPECT_EQ(midiOutGetID(out, &id), MMSYSERR_NODRIVER);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(midiOutOpen(nullptr, 0, 0, 0, 0), MMSYSERR_INVALPARAM);
}

// --- short messages ---------------------------------------------------------------------------

TEST_F(FakeOutput, short_messages_send_their_real_length) {
    ASSERT_EQ(midiOutShortMsg(out, 0x00647BB0), 0); // control change
    ASSERT_EQ(midiOutShortMsg(out, 0x007F05C0), 0); // program change: two bytes
    ASSERT_EQ(midiOutShortMsg(out, 0x00007F3C), 0); // running status: another program change
    ASSERT_EQ(midiOutShortMsg(out, 0x000000FE), 0); // active sensing: one byte
    ASSERT_EQ(midiOutShortMsg(out, 0x004000E0), 0); // pitch bend
    EXPECT_EQ(midi.sentBytes(), (std::vector<BYTE>{0xB0, 0x7B, 0x64, 0xC0, 0x05, 0xC0, 0x3C, 0xFE,
                                                   0xE0, 0x00, 0x40}));
    ASSERT_FALSE(midi.calls().empty());
    EXPECT_EQ(midi.calls().back().call, "short");
    EXPECT_EQ(midi.calls().back().device, 0);
    EXPECT_EQ(midi.calls().back().bytes, (std::vector<BYTE>{0xE0, 0x00, 0x40}));
}

TEST_F(FakeOutput, failed_short_messages_are_recorded_but_not_sent) {
    midi.setup().shortMsgError = MIDIERR_NOTREADY;
    EXPECT_EQ(midiOutShortMsg(out, 0x00403C90), MIDIERR_NOTREADY);
    midi.setup().shortMsgError = MMSYSERR_NOERROR;
    EXPECT_EQ(midiOutShortMsg(out, 0x000041F0), MMSYSERR_INVALPARAM); // exclusive needs a block
    EXPECT_EQ(midiOutShortMsg(out, 0x00003C80), 0);
    EXPECT_EQ(midi.sentBytes(), (std::vector<BYTE>{0x80, 0x3C, 0x00}));
    ASSERT_GE(midi.calls().size(), 3u);
    const auto& failed = midi.calls()[midi.calls().size() - 3];
    EXPECT_EQ(failed.result, MIDIERR_NOTREADY);
    EXPECT_EQ(failed.bytes, (std::vector<BYTE>{0x90, 0x3C, 0x40}));
}

// --- headers ----------------------------------------------------------------------------------

struct Block {
    explicit Block(std::vector<BYTE> b) : bytes(std::move(b)) {
        header.lpData = reinterpret_cast<LPSTR>(bytes.data());
        header.dwBufferLength = static_cast<DWORD>(bytes.size());
    }
    std::vector<BYTE> bytes;
    MIDIHDR header;
};

const std::vector<BYTE> kGsReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                    0x00, 0x7F, 0x00, 0x41, 0xF7};

TEST_F(FakeOutput, a_block_goes_through_prepare_send_and_unprepare) {
    midi.setup().stillPlayingAnswers = 3;
    Block block(kGsReset);
    ASSERT_EQ(midiOutPrepareHeader(out, &block.header, sizeof(MIDIHDR)), 0);
    EXPECT_EQ(block.header.dwFlags, MHDR_PREPARED);
    EXPECT_EQ(midi.preparedHeaders(), 1);
    ASSERT_EQ(midiOutLongMsg(out, &block.header, sizeof(MIDIHDR)), 0);
    EXPECT_EQ(block.header.dwFlags, MHDR_PREPARED | MHDR_INQUEUE);

    int stillPlaying = 0;
    MMRESULT r;
    while ((r = midiOutUnprepareHeader(out, &block.header, sizeof(MIDIHDR))) ==
           MIDIERR_STILLPLAYING)
        ASSERT_LT(++stillPlaying, 10);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(stillPlaying, 3);
    EXPECT_EQ(block.header.dwFlags, MHDR_DONE);
    EXPECT_EQ(midi.preparedHeaders(), 0);
    EXPECT_EQ(midi.sentBytes(), kGsReset);

    // Once unprepared it must be prepared again before it can go out.
    EXPECT_EQ(midiOutLongMsg(out, &block.header, sizeof(MIDIHDR)), MIDIERR_UNPREPARED);
    EXPECT_EQ(midi.sentBytes(), kGsReset);
}

TEST_F(FakeOutput, long_messages_need_a_header_this_handle_prepared) {
    Block block(kGsReset);
    EXPECT_EQ(midiOutLongMsg(out, &block.header, sizeof(MIDIHDR)), MIDIERR_UNPREPARED);
    // Setting the flag by hand does not count.
    block.header.dwFlags = MHDR_PREPARED;
    EXPECT_EQ(midiOutLongMsg(out, &block.header, sizeof(MIDIHDR)), MIDIERR_UNPREPARED);
    block.header.dwFlags = 0;

    HMIDIOUT other = 0;
    ASSERT_EQ(midiOutOpen(&other, 1, 0, 0, 0), 0);
    ASSERT_EQ(midiOutPrepareHeader(other, &block.header, sizeof(MIDIHDR)), 0);
    EXPECT_EQ(midiOutLongMsg(out, &block.header, sizeof(MIDIHDR)), MIDIERR_UNPREPARED);
    EXPECT_EQ(midiOutUnprepareHeader(other, &block.header, sizeof(MIDIHDR)), 0);
    EXPECT_EQ(midiOutClose(other), 0);
    EXPECT_TRUE(midi.sentBytes().empty());
}

TEST_F(FakeOutput, headers_of_the_wrong_size_or_without_data_are_refused) {
    Block block(kGsReset);
    EXPECT_EQ(midiOutPrepareHeader(out, &block.header, sizeof(MIDIHDR) - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiOutPrepareHeader(out, nullptr, sizeof(MIDIHDR)), MMSYSERR_INVALPARAM);
    EXPECT_EQ(block.header.dwFlags, 0u);
    Block empty({});
    ASSERT_EQ(midiOutPrepareHeader(out, &empty.header, sizeof(MIDIHDR)), 0);
    EXPECT_EQ(midiOutLongMsg(out, &empty.header, sizeof(MIDIHDR)), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiOutUnprepareHeader(out, &empty.header, sizeof(MIDIHDR)), 0);
}

TEST_F(FakeOutput, closing_while_a_header_is_prepared_or_playing_is_refused) {
    midi.setup().stillPlayingAnswers = 1;
    Block block(kGsReset);
    ASSERT_EQ(midiOutPrepareHeader(out, &block.header, sizeof(MIDIHDR)), 0);
    EXPECT_EQ(midiOutClose(out), MIDIERR_STILLPLAYING); // prepared only
    ASSERT_EQ(midiOutLongMsg(out, &block.header, sizeof(MIDIHDR)), 0);
    EXPECT_EQ(midiOutLongMsg(out, &block.header, sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiOutClose(out), MIDIERR_STILLPLAYING); // on its way
    EXPECT_EQ(midi.openHandles(), 1);
    EXPECT_EQ(midiOutUnprepareHeader(out, &block.header, sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiOutUnprepareHeader(out, &block.header, sizeof(MIDIHDR)), 0);
    EXPECT_EQ(midiOutClose(out), 0);
}

TEST_F(FakeOutput, injected_header_errors_leave_the_flags_as_they_were) {
    Block block(kGsReset);
    midi.setup().prepareError = MMSYSERR_NOMEM;
    EXPECT_EQ(midiOutPrepareHeader(out, &block.header, sizeof(MIDIHDR)), MMSYSERR_NOMEM);
    EXPECT_EQ(block.header.dwFlags, 0u);
    EXPECT_EQ(midi.preparedHeaders(), 0);
    midi.setup().prepareError = MMSYSERR_NOERROR;

    ASSERT_EQ(midiOutPrepareHeader(out, &block.header, sizeof(MIDIHDR)), 0);
    midi.setup().longMsgError = MIDIERR_NOTREADY;
    EXPECT_EQ(midiOutLongMsg(out, &block.header, sizeof(MIDIHDR)), MIDIERR_NOTREADY);
    EXPECT_EQ(block.header.dwFlags, MHDR_PREPARED);
    EXPECT_TRUE(midi.sentBytes().empty());

    midi.setup().unprepareFinalAnswer = MMSYSERR_ERROR;
    EXPECT_EQ(midiOutUnprepareHeader(out, &block.header, sizeof(MIDIHDR)), MMSYSERR_ERROR);
    EXPECT_EQ(block.header.dwFlags, MHDR_PREPARED);
    EXPECT_EQ(midi.preparedHeaders(), 1);
    midi.setup().unprepareFinalAnswer = MMSYSERR_NOERROR;
    EXPECT_EQ(midiOutUnprepareHeader(out, &block.header, sizeof(MIDIHDR)), 0);
    EXPECT_EQ(midi.preparedHeaders(), 0);
}

TEST(FakeRecord, every_call_is_recorded_with_its_device_and_answer) {
    FakeMidi midi(twoPorts());
    HMIDIOUT out = 0;
    HMIDIIN in = 0;
    midiOutGetNumDevs();
    MIDIOUTCAPS caps;
    midiOutGetDevCaps(1, &caps, sizeof caps);
    midiOutOpen(&out, 1, 0, 0, 0);
    midiInOpen(&in, 0, 0, 0, 0);
    Block block(kGsReset);
    midiOutPrepareHeader(out, &block.header, sizeof(MIDIHDR));
    midiOutLongMsg(out, &block.header, sizeof(MIDIHDR));
    midiOutUnprepareHeader(out, &block.header, sizeof(MIDIHDR));
    midiOutClose(out);
    midiOutClose(out);
    midiInClose(in);

    struct Expected {
        const char* call;
        UINT device;
        bool input;
        MMRESULT result;
    };
    const Expected expected[] = {
        {"numdevs", 0, false, 0},
        {"caps", 1, false, 0},
        {"open", 1, false, 0},
        {"open", 0, true, 0},
        {"prepare", 1, false, 0},
        {"long", 1, false, 0},
        {"unprepare", 1, false, 0},
        {"close", 1, false, 0},
        {"close", 0, false, MMSYSERR_INVALHANDLE},
        {"close", 0, true, 0},
    };
    ASSERT_EQ(midi.calls().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& c = midi.calls()[i];
        EXPECT_EQ(c.call, expected[i].call) << i;
        EXPECT_EQ(c.device, expected[i].device) << i;
        EXPECT_EQ(c.input, expected[i].input) << i;
        EXPECT_EQ(c.result, expected[i].result) << i;
    }
    EXPECT_EQ(midi.calls()[5].bytes, kGsReset);
    midi.clear();
    EXPECT_TRUE(midi.calls().empty());
}

TEST(FakeRecord, the_newest_fake_is_in_use_until_it_goes) {
    FakeMidi outer(twoPorts());
    {
        FakeMidiSetup one;
        one.outputs = {{"Only"}};
        FakeMidi inner(one);
        EXPECT_EQ(midiOutGetNumDevs(), 1);
        EXPECT_TRUE(outer.calls().empty());
    }
    EXPECT_EQ(midiOutGetNumDevs(), 2);
    EXPECT_EQ(outer.calls().size(), 1u);
}

// --- error texts ------------------------------------------------------------------------------

const MMRESULT kAllCodes[] = {
    MMSYSERR_NOERROR,      MMSYSERR_ERROR,       MMSYSERR_BADDEVICEID, MMSYSERR_NOTENABLED,
    MMSYSERR_ALLOCATED,    MMSYSERR_INVALHANDLE, MMSYSERR_NODRIVER,    MMSYSERR_NOMEM,
    MMSYSERR_NOTSUPPORTED, MMSYSERR_BADERRNUM,   MMSYSERR_INVALFLAG,   MMSYSERR_INVALPARAM,
    MIDIERR_UNPREPARED,    MIDIERR_STILLPLAYING, MIDIERR_NOMAP,        MIDIERR_NOTREADY,
    MIDIERR_NODEVICE,      MIDIERR_INVALIDSETUP,
};

bool wholeUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

TEST(ErrorText, every_code_has_its_own_german_sentence) {
    std::set<std::string> texts;
    for (MMRESULT code : kAllCodes) {
        char out[256] = {};
        char in[256] = {};
        ASSERT_EQ(midiOutGetErrorText(code, out, sizeof out), 0) << code;
        ASSERT_EQ(midiInGetErrorText(code, in, sizeof in), 0) << code;
        const std::string text = out;
        EXPECT_EQ(text, in) << code;
        EXPECT_GT(text.size(), 10u) << code;
        EXPECT_EQ(text.back(), '.') << code;
        EXPECT_TRUE(wholeUtf8(text)) << code;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), std::size(kAllCodes));

    char text[128];
    ASSERT_EQ(midiOutGetErrorText(MMSYSERR_ALLOCATED, text, sizeof text), 0);
    EXPECT_STREQ(text, "Das Midi-Gerät wird bereits von einem anderen Programm benutzt.");
}

TEST(ErrorText, unknown_codes_are_refused) {
    for (MMRESULT code : {12, 63, 71, 100, 0xFFFF}) {
        char text[64] = "unchanged";
        EXPECT_EQ(midiOutGetErrorText(static_cast<MMRESULT>(code), text, sizeof text),
                  MMSYSERR_BADERRNUM)
            << code;
        EXPECT_EQ(midiInGetErrorText(static_cast<MMRESULT>(code), text, sizeof text),
                  MMSYSERR_BADERRNUM)
            << code;
        EXPECT_STREQ(text, "");
    }
}

TEST(ErrorText, is_cut_to_the_buffer_at_a_whole_character) {
    char full[256];
    ASSERT_EQ(midiOutGetErrorText(MMSYSERR_ALLOCATED, full, sizeof full), 0);
    // "Das Midi-Ger" is 12 bytes and 'ä' takes the next two: with 14 bytes (13 and the NUL)
    // the 'ä' does not fit whole and is left out.
    for (UINT size : {1, 5, 13, 14, 15, 40}) {
        char buffer[64];
        std::memset(buffer, 'X', sizeof buffer);
        ASSERT_EQ(midiOutGetErrorText(MMSYSERR_ALLOCATED, buffer, size), 0) << size;
        const std::string cut = buffer;
        EXPECT_LE(cut.size(), size - 1u) << size;
        EXPECT_GE(cut.size() + 1, size - 1u) << size; // at most one character short
        EXPECT_EQ(std::string(full).compare(0, cut.size(), cut), 0) << size;
        EXPECT_TRUE(wholeUtf8(cut)) << size;
        EXPECT_EQ(buffer[size], 'X') << size; // nothing written past the buffer
    }
    char buffer[16];
    ASSERT_EQ(midiOutGetErrorText(MMSYSERR_ALLOCATED, buffer, 14), 0);
    EXPECT_STREQ(buffer, "Das Midi-Ger");
    EXPECT_EQ(midiOutGetErrorText(MMSYSERR_ALLOCATED, nullptr, 10), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiOutGetErrorText(MMSYSERR_ALLOCATED, buffer, 0), MMSYSERR_INVALPARAM);
}

// --- the real back-end without a JACK server --------------------------------------------------

// Runs body with file descriptor 2 going to a file and gives back what landed there.
template <class F> std::string stderrOf(F body) {
    std::fflush(stderr);
    std::cerr.flush();
    FILE* capture = std::tmpfile();
    const int saved = ::dup(2);
    ::dup2(::fileno(capture), 2);
    body();
    std::fflush(stderr);
    std::cerr.flush();
    ::dup2(saved, 2);
    ::close(saved);
    std::string text;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

// Whether a library whose file name holds `name` is loaded in this process.
bool libraryLoaded(const char* name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

// RtMidi's library, and with it libjack and libasound.
bool devicesLibraryLoaded() {
    return libraryLoaded("liborvialplatform-rtmidi.so");
}

// A JACK server name nobody runs, set for the test; with `socketLeft` its socket is there all the
// same, as a server that stopped without removing it leaves it: a client's open is refused.
class AbsentServer {
  public:
    explicit AbsentServer(bool socketLeft) {
        const std::string name = "orvnone-" + std::to_string(::getpid());
        ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        if (!socketLeft) return;
        path_ = "/dev/shm/jack_" + name + "_" + std::to_string(::getuid()) + "_0";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        made_ = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0) ::close(fd); // bound and closed: nobody listens on it
    }
    ~AbsentServer() {
        if (made_) ::unlink(path_.c_str());
        ::unsetenv("JACK_DEFAULT_SERVER");
    }
    AbsentServer(const AbsentServer&) = delete;
    AbsentServer& operator=(const AbsentServer&) = delete;
    bool socketMade() const { return made_; }

  private:
    std::string path_;
    bool made_ = false;
};

bool alsaSequencer() {
    struct stat st;
    return ::stat("/dev/snd/seq", &st) == 0;
}

TEST(RealDevices, without_a_sequencer_or_a_server_socket_no_transport_library_is_loaded) {
    AbsentServer server(false);
    if (alsaSequencer()) GTEST_SKIP() << "this machine has an ALSA sequencer to look at";
    midiOutLookAhead(); // as the editor starts
    // Only the software sound module, which needs no transport; counted and named without
    // loading its library either, which binds libjack.
    EXPECT_EQ(midiOutGetNumDevs(), 1u);
    EXPECT_EQ(midiInGetNumDevs(), 1u);
    MIDIOUTCAPS caps;
    ASSERT_EQ(midiOutGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Orvial GS-Synthesizer");
    EXPECT_EQ(midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps), MMSYSERR_NODRIVER);
    HMIDIOUT mapper = 0;
    EXPECT_EQ(midiOutOpen(&mapper, MIDI_MAPPER, 0, 0, 0), MMSYSERR_NODRIVER);
    HMIDIOUT past = 0;
    EXPECT_EQ(midiOutOpen(&past, 1, 0, 0, 0), MMSYSERR_BADDEVICEID);
    EXPECT_FALSE(devicesLibraryLoaded());
    EXPECT_FALSE(libraryLoaded("liborvialplatform-synth.so"));
    EXPECT_FALSE(libraryLoaded("libjack.so"));
}

// A win.ini of the test's own, with the given text; the former configuration comes back after.
class OwnWinIni {
  public:
    explicit OwnWinIni(const std::string& text) {
        if (const char* was = std::getenv("XDG_CONFIG_HOME")) saved_ = was;
        std::filesystem::create_directories(dir_ / "orvial");
        std::ofstream(dir_ / "orvial" / "win.ini") << text;
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        detail::reloadConfig();
    }
    ~OwnWinIni() {
        if (saved_)
            ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir_);
        detail::reloadConfig();
    }
    OwnWinIni(const OwnWinIni&) = delete;
    OwnWinIni& operator=(const OwnWinIni&) = delete;

  private:
    const std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("orvwinini-" + std::to_string(::getpid()));
    std::optional<std::string> saved_;
};

TEST(RealDevices, win_ini_gives_a_port_the_name_of_the_device_it_stands_for) {
    AbsentServer server(false);
    if (alsaSequencer()) GTEST_SKIP() << "this machine has an ALSA sequencer to look at";
    struct Case {
        const char* what;
        const char* ini;
        const char* shown;
    } cases[] = {
        {"named as the card",
         "[mididevices]\nOrvial GS-Synthesizer = Roland Audio Producer VAV-10\n",
         "Roland Audio Producer VAV-10"},
        {"the port's name in other case",
         "[MidiDevices]\norvial gs-synthesizer=Roland Audio Producer VAV-10\n",
         "Roland Audio Producer VAV-10"},
        {"a name longer than a device name holds, cut before a whole character",
         "[mididevices]\nOrvial GS-Synthesizer=Klangerzeuger im Übungsraum Süd-Ost\n",
         "Klangerzeuger im Übungsraum S"},
        {"another port named", "[mididevices]\nMidi Through Port-0=Roland MPU-401\n",
         "Orvial GS-Synthesizer"},
        {"an empty name", "[mididevices]\nOrvial GS-Synthesizer=\n", "Orvial GS-Synthesizer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnWinIni ini(c.ini);
        ASSERT_EQ(midiOutGetNumDevs(), 1u);
        ASSERT_EQ(midiInGetNumDevs(), 1u);
        MIDIOUTCAPS out;
        ASSERT_EQ(midiOutGetDevCaps(0, &out, sizeof out), MMSYSERR_NOERROR);
        EXPECT_STREQ(out.szPname, c.shown);
        MIDIINCAPS in;
        ASSERT_EQ(midiInGetDevCaps(0, &in, sizeof in), MMSYSERR_NOERROR);
        EXPECT_STREQ(in.szPname, c.shown);
        // The port itself keeps its name: it is found and opened by it.
        char port[64] = {};
        ASSERT_EQ(midiOutGetPortName(0, port, sizeof port), MMSYSERR_NOERROR);
        EXPECT_STREQ(port, "Orvial GS-Synthesizer");
    }
}

TEST(RealDevices, a_look_up_that_found_nothing_lets_the_devices_library_go_once) {
    AbsentServer server(true);
    if (alsaSequencer())
        GTEST_SKIP() << "this machine has an ALSA sequencer, so a look-up finds something";
    ASSERT_TRUE(server.socketMade());
    midiOutLookAhead(); // as the editor starts
    // Only the software sound module, which needs no transport.
    EXPECT_EQ(midiOutGetNumDevs(), 1u);
    EXPECT_FALSE(devicesLibraryLoaded()) << "nothing found, nothing open: the library went";
    // Asked again, it is there again, answers as before and stays.
    MIDIOUTCAPS caps;
    EXPECT_EQ(midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps), MMSYSERR_NODRIVER);
    HMIDIOUT mapper = 0;
    EXPECT_EQ(midiOutOpen(&mapper, MIDI_MAPPER, 0, 0, 0), MMSYSERR_NODRIVER);
    EXPECT_EQ(midiInGetNumDevs(), 1u);
    EXPECT_EQ(midiOutGetNumDevs(), 1u);
    EXPECT_TRUE(devicesLibraryLoaded()) << "needed again, it is kept";
}

TEST(RealDevices, a_count_meeting_a_list_made_ahead_at_any_moment_gives_the_same_answer) {
    // The count may come before the listing's thread has started, while it runs or after it.
    const std::string server = "orvnone-" + std::to_string(::getpid());
    ::setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    const UINT plain = midiOutGetNumDevs();
    for (int i = 0; i < 30; ++i) {
        midiOutLookAhead();
        std::this_thread::sleep_for(std::chrono::microseconds(i % 6 * 500));
        EXPECT_EQ(midiOutGetNumDevs(), plain) << "round " << i;
    }
    ::unsetenv("JACK_DEFAULT_SERVER");
}

TEST(RealDevices, without_a_jack_server_enumeration_is_quick_and_silent) {
    // A server name nobody runs, whatever else runs on this machine.
    const std::string server = "orvnone-" + std::to_string(::getpid());
    ::setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    struct stat st;
    const bool alsaSequencer = ::stat("/dev/snd/seq", &st) == 0;

    UINT outputs = 0, inputs = 0;
    MMRESULT mapperCaps = 0, mapperOpen = 0, firstOpen = 0;
    HMIDIOUT mapper = 0, first = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::string printed = stderrOf([&] {
        outputs = midiOutGetNumDevs();
        inputs = midiInGetNumDevs();
        MIDIOUTCAPS caps;
        mapperCaps = midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps);
        mapperOpen = midiOutOpen(&mapper, MIDI_MAPPER, 0, 0, 0);
        firstOpen = midiOutOpen(&first, outputs, 0, 0, 0);
        if (mapperOpen == 0) midiOutClose(mapper);
    });
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ::unsetenv("JACK_DEFAULT_SERVER");

    EXPECT_EQ(printed, "");
    EXPECT_LT(elapsed, std::chrono::seconds(2));
    EXPECT_EQ(firstOpen, MMSYSERR_BADDEVICEID); // one past the last device
    if (!alsaSequencer) {                       // the software sound module alone
        EXPECT_EQ(outputs, 1);
        EXPECT_EQ(inputs, 1);
        EXPECT_EQ(mapperCaps, MMSYSERR_NODRIVER);
        EXPECT_EQ(mapperOpen, MMSYSERR_NODRIVER);
        EXPECT_EQ(mapper, 0);
    }
}

} // namespace
