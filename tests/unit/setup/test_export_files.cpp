#include "entries.h"
#include "export_files.h"
#include "file_fixture.h"

#include <cstdlib>

using namespace orvgs;
using namespace orvialst;

using namespace win;

namespace {

const FileBytes midiHead{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 0xC0, 'M', 'T', 'r', 'k'};
const FileBytes textEvent{0x00, 0xFF, 0x01, 0x0C, 'O', 'r', 'v', 'i',
                          'a',  'l',  ' ',  'S',  'e', 't', 'u', 'p'};
const FileBytes endOfTrack{0x00, 0xFF, 0x2F, 0x00};

FileBytes midiFile(const FileBytes& events) {
    FileBytes out = midiHead;
    const std::size_t length = textEvent.size() + events.size() + endOfTrack.size();
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<std::uint8_t>(length >> shift));
    out.insert(out.end(), textEvent.begin(), textEvent.end());
    out.insert(out.end(), events.begin(), events.end());
    out.insert(out.end(), endOfTrack.begin(), endOfTrack.end());
    return out;
}

class ExportFiles : public FileFixture {};

TEST_F(ExportFiles, a_midi_file_without_included_entries_is_42_bytes) {
    insertEntry(newEntry(kindChannel, {{slot::channel, 1}, {slot::coarseTune, 64}}));
    editor.kindFilter = 1 << (kindChorus - kindChannel);
    useFile("leer.mid");
    ASSERT_EQ(writeMidiFile(), WriteResult::written);
    EXPECT_EQ(readFile(path("leer.mid")), midiFile({}));
    EXPECT_EQ(readFile(path("leer.mid")).size(), 42u);
}

TEST_F(ExportFiles, one_unset_drum_entry_as_midi_and_as_sysex) {
    insertEntry(newEntry(kindDrum, {{slot::note, 36}}));
    setMessageSelection(bothMessages);
    useFile("drum.mid");
    ASSERT_EQ(writeMidiFile(), WriteResult::written);
    const FileBytes events{0x03, 0xF0, 0x0A, 0x41, 0x10, 0x56, 0x12, 0x01, 0x00, 0x01, 0x01,
                           0x7D, 0xF7, 0x03, 0xB9, 0x65, 0x7F, 0x03, 0xB9, 0x64, 0x7F};
    const FileBytes mid = readFile(path("drum.mid"));
    EXPECT_EQ(mid, midiFile(events));
    EXPECT_EQ(mid[21], 41); // L = 16 + 13 + 8 + 4

    useFile("drum.syx");
    ASSERT_EQ(writeSysexFile(), WriteResult::written);
    EXPECT_EQ(readFile(path("drum.syx")),
              (FileBytes{0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x00, 0x01, 0x01, 0x7D, 0xF7}));
}

TEST_F(ExportFiles, controllers_only_with_reverb_and_chorus_leaves_an_empty_track) {
    insertEntry(newEntry(kindReverb, {{slot::reverbType, 4}, {slot::reverbTime, 70}}));
    insertEntry(newEntry(kindChorus, {{slot::chorusRate, 3}}));
    setMessageSelection(controllersOnly);
    useFile("nur.mid");
    ASSERT_EQ(writeMidiFile(), WriteResult::written);
    EXPECT_EQ(readFile(path("nur.mid")), midiFile({}));
}

TEST_F(ExportFiles, channel_entries_as_sysex_keep_only_their_system_exclusive_messages) {
    insertEntry(newEntry(kindChannel, {{slot::channel, 11},
                                       {slot::cafAmplitude, 70},
                                       {slot::pitchBendRange, 12},
                                       {slot::coarseTune, 60},
                                       {slot::resetControllers, 0}}));
    setMessageSelection(
        bothMessages); // the file format holds System Exclusive only, whatever was chosen
    useFile("kanal.syx");
    ASSERT_EQ(writeSysexFile(), WriteResult::written);
    // part 10 (channel 11), parameter 05H, value 70: checksum (128 - (1 + 10 + 5 + 70) % 128) % 128
    EXPECT_EQ(readFile(path("kanal.syx")),
              (FileBytes{0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x0A, 0x05, 70, 42, 0xF7}));
}

TEST_F(ExportFiles, declined_and_failed_writes_leave_the_old_file) {
    insertEntry(newEntry(kindDrum, {{slot::note, 36}}));
    const FileBytes old{'a', 'l', 't'};
    for (auto writer : {writeMidiFile, writeSysexFile}) {
        writeFile(path("alt"), old);
        useFile("alt");
        boxes.answer(IDNO);
        EXPECT_EQ(writer(), WriteResult::declined);
        EXPECT_EQ(readFile(path("alt")), old);
    }
    useFile("nirgends/x.mid");
    EXPECT_EQ(writeMidiFile(), WriteResult::failed);
}

// Part-way failures used to truncate the old file and still count as written.
TEST_F(ExportFiles, a_write_that_fails_part_way_is_failed_and_keeps_the_old_file) {
    for (int note = 27; note <= 88; ++note)
        insertEntry(
            newEntry(kindDrum, {{slot::note, note}, {slot::drumLevel, 100}, {slot::drumPan, 64}}));
    for (int ch = 1; ch <= 16; ++ch) // System Exclusive enough to pass the limit too
        insertEntry(newEntry(kindChannel, {{slot::channel, ch},
                                           {slot::cafTvfCutoff, 1},
                                           {slot::modLfoRate, 2},
                                           {slot::cafLfoRate, 3},
                                           {slot::cafAmplitude, 4},
                                           {slot::modLfoPitch, 5},
                                           {slot::cafLfoPitch, 6}}));
    for (auto writer : {writeMidiFile, writeSysexFile}) {
        const FileBytes old{'a', 'l', 't'};
        writeFile(path("voll"), old);
        useFile("voll");
        boxes.answer(IDYES);
        const WriteResult result = withFileSizeLimit(200, writer);
        EXPECT_EQ(result, WriteResult::failed);
        EXPECT_EQ(readFile(path("voll")), old);
        EXPECT_EQ(filesInFolder(), std::vector<std::string>{"voll"});
    }
}

// An independent reader (Python's mido) takes the exported file without complaint and finds the
// messages in the encoder's order.
TEST_F(ExportFiles, an_independent_reader_accepts_the_midi_file) {
    if (std::system("/usr/bin/python3 -c 'import mido' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-mido is not installed";
    insertEntry(newEntry(kindDrum, {{slot::note, 36}, {slot::drumLevel, 100}}));
    insertEntry(newEntry(kindChannel, {{slot::channel, 2}, {slot::pitchBendRange, 12}}));
    insertEntry(newEntry(kindReverb, {{slot::reverbType, 4}}));
    setMessageSelection(bothMessages);
    useFile("lied.mid");
    ASSERT_EQ(writeMidiFile(), WriteResult::written);
    const std::string out = path("read.txt");
    const std::string script =
        "import mido,sys\n"
        "f=mido.MidiFile(sys.argv[1])\n"
        "print(f.type,f.ticks_per_beat,len(f.tracks))\n"
        "for m in f.tracks[0]:\n"
        "  print(m.type, m.time, getattr(m,'control',''), getattr(m,'value',''), "
        "getattr(m,'channel',''),"
        " ' '.join('%02X'%b for b in getattr(m,'data',[])), getattr(m,'text',''))\n";
    std::ofstream(path("read.py")) << script;
    ASSERT_EQ(
        std::system(
            ("/usr/bin/python3 " + path("read.py") + " " + path("lied.mid") + " > " + out).c_str()),
        0);
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::vector<std::string> expected{
        "1 192 1",
        "text 0     Orvial Setup",
        "sysex 3    41 10 56 12 01 00 01 01 7D ",
        "sysex 3    41 10 56 12 00 00 00 04 7C ",
        "control_change 3 101 0 1  ",
        "control_change 3 100 0 1  ",
        "control_change 3 6 12 1  ",
        "control_change 3 99 26 9  ",
        "control_change 3 98 36 9  ",
        "control_change 3 6 100 9  ",
        "control_change 3 101 127 9  ",
        "control_change 3 100 127 9  ",
        "end_of_track 0     ",
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
