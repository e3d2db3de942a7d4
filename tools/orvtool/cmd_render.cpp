// orvtool render: a set-up applied to the sound module as "Alles senden" sends it, then a phrase
// played, written as a WAV file: hearing a set-up without the card.
#include "boxes.h"
#include "commands.h"
#include "file_results.h"
#include "file_texts.h"
#include "gs_encoder.h"
#include "hidden_list.h"
#include "input_file.h"
#include "list_files.h"
#include "message_meaning.h"
#include "midi_stream_decoder.h"
#include "options.h"
#include "replacing_file.h"
#include "setting_entry.h"
#include "smf_reader.h"

#include <orvialsynth/synth.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace orvialst;

namespace {

const char* const helpRender =
    "Aufruf: orvtool render [--play PHRASE.mid] [--soundfont DATEI] [--seconds S]\n"
    "                       [--format wav] [--force] EIN.orv|EIN.syx|EIN.mid AUS.wav|-\n"
    "\n"
    "Spielt die Set-Up Datei dem eingebauten GS-Klangerzeuger vor, wie \"Alles senden\" sie\n"
    "der Karte sendet (nach einem GS-Reset; eine leere Liste lässt die Grundeinstellung), und\n"
    "danach eine Phrase. Das Ergebnis ist eine WAV-Datei (44,1 kHz, 16 Bit, Stereo), so lang,\n"
    "bis der Klang verklungen ist (höchstens 20 Sekunden nach der letzten Note). Eine .syx-\n"
    "oder .mid-Datei wird Byte für Byte gesendet. Dieselbe Eingabe gibt dieselben Bytes.\n"
    "\n"
    "  --play P       diese MIDI-Datei als Phrase; Vorgabe: eine kurze Phrase, die jeden\n"
    "                 Part und jede Schlagzeug-Note spielt, die das Set-Up einstellt.\n"
    "  --soundfont F  diese .sf2- oder .sf3-Datei; Vorgabe: FluidR3_GM (Paket\n"
    "                 fluid-soundfont-gm) mit FluidR3_GS (fluid-soundfont-gs) darüber.\n"
    "  --seconds S    genau S Sekunden Klang schreiben.\n"
    "  --format wav   nötig, wenn AUS nicht auf .wav endet (eine Pipe, -).\n"
    "  --force        eine vorhandene Datei AUS überschreiben.\n";

constexpr int frameRate = orvsynth::sampleRate;
constexpr std::size_t block = 1024;
constexpr double tailLimit = 20.0;         // seconds after the last event, at most
constexpr double quietSpan = 0.5;          // seconds under the threshold that end the sound
constexpr float quietLevel = 1.0f / 32768; // below one step of 16 bits
constexpr double longest = 600.0;          // seconds of audio one render writes at most
constexpr int drumChannel = 10;
constexpr std::uint32_t defaultTempo = 500000; // microseconds per quarter note

struct Event {
    double seconds;
    std::vector<std::uint8_t> bytes;
};

std::string lowerExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The set-up's messages as "Alles senden" sends them: the encoder into a MIDI-file track in
// memory, whose events are then cut apart again (each starts with its delta time of 3).
bool encodeSetup(std::vector<std::uint8_t>* bytes) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* track = open_memstream(&data, &size);
    if (!track) return false;
    encodeEntries(tool.entries, fileDestination(toMidiFileTrack, track),
                  {bothMessages, tool.kinds});
    std::fclose(track);
    const auto* t = reinterpret_cast<const std::uint8_t*>(data);
    std::size_t i = 0;
    bool whole = true;
    while (i < size) {
        if (t[i] != 0x03 || i + 1 >= size) {
            whole = false;
            break;
        }
        ++i;
        if (t[i] == 0xF0) {
            if (i + 1 >= size || i + 2 + t[i + 1] > size) {
                whole = false;
                break;
            }
            const std::size_t n = t[i + 1];
            bytes->push_back(0xF0);
            bytes->insert(bytes->end(), t + i + 2, t + i + 2 + n);
            i += 2 + n;
        } else {
            if (i + 3 > size) {
                whole = false;
                break;
            }
            bytes->insert(bytes->end(), t + i, t + i + 3);
            i += 3;
        }
    }
    std::free(data);
    return whole;
}

// The first tempo of a MIDI file (FF 51 03 tt tt tt) and its division; the phrase keeps that
// tempo throughout.
void fileTiming(const std::vector<std::uint8_t>& f, std::uint32_t* tempo, int* division) {
    *tempo = defaultTempo;
    *division = f.size() >= 14 ? (f[12] << 8 | f[13]) : 96;
    for (std::size_t i = 14; i + 5 < f.size(); ++i) {
        if (f[i] == 0xFF && f[i + 1] == 0x51 && f[i + 2] == 0x03) {
            const std::uint32_t t = f[i + 3] << 16 | f[i + 4] << 8 | f[i + 5];
            if (t > 0) *tempo = t;
            break;
        }
    }
}

double secondsPerTick(std::uint32_t tempo, int division) {
    if (division & 0x8000) { // SMPTE: frames per second times ticks per frame
        const int fps = 256 - (division >> 8);
        const int ticks = division & 0xFF;
        return fps > 0 && ticks > 0 ? 1.0 / (fps * ticks) : 0.0;
    }
    return division > 0 ? tempo / 1e6 / division : 0.0;
}

// Every message of a .mid or .syx file, with its time (0 for a SysEx file).
bool readEvents(const std::string& path, std::vector<Event>* events) {
    std::vector<std::uint8_t> bytes;
    if (!readInputFile(path, &bytes)) return false;
    std::uint32_t tempo = defaultTempo;
    int division = 96;
    const bool midiFile = looksLikeMidiFile(bytes.data(), bytes.size());
    if (midiFile) fileTiming(bytes, &tempo, &division);
    const double perTick = secondsPerTick(tempo, division);
    MidiStreamDecoder decoder([&](const MidiMessage& m) {
        if (m.problem != MessageProblem::none) return;
        const double at = m.tick >= 0 ? static_cast<double>(m.tick) * perTick : 0.0;
        events->push_back(Event{std::min(at, longest), {m.bytes, m.bytes + m.size}});
    });
    std::vector<FileProblem> problems;
    if (!decodeMidiBytes(bytes.data(), bytes.size(), decoder, problems)) {
        usageError(path + ": der Kopf der MIDI-Datei kann nicht gelesen werden.");
        return false;
    }
    for (const FileProblem& p : problems)
        std::fprintf(stderr, "orvtool: %s: %s\n", path.c_str(), p.text.c_str());
    return true;
}

// What a set-up touches, for the demonstration phrase: the channels of its parts and its drum
// notes, read through the one message map.
struct Touched {
    std::set<int> channels;
    std::set<int> drumNotes;
    std::set<int> modulated; // channels with modulation settings
    std::set<int> pressed;   // channels with aftertouch settings
};

Touched touchedBy(const std::vector<std::uint8_t>& setup) {
    Touched t;
    MidiStreamDecoder decoder([&](const MidiMessage& m) {
        const MessageMeaning meaning = meaningOf(m);
        for (const SlotSetting& s : meaning.settings) {
            if (s.kind == kindChannel && s.key >= 1 && s.key <= 16) {
                t.channels.insert(s.key);
                if (s.slot == slot::modLfoRate || s.slot == slot::modLfoPitch)
                    t.modulated.insert(s.key);
                if (s.slot == slot::cafTvfCutoff || s.slot == slot::cafAmplitude ||
                    s.slot == slot::cafLfoRate || s.slot == slot::cafLfoPitch)
                    t.pressed.insert(s.key);
            } else if (s.kind == kindDrum && s.key >= 0 && s.key < 128) {
                t.drumNotes.insert(s.key);
            } else if (s.kind == kindAssign && s.field == SlotField::rxChannel && s.value >= 1 &&
                       s.value <= 16) {
                t.channels.insert(s.value);
            }
        }
    });
    std::vector<FileProblem> problems;
    decodeMidiBytes(setup.data(), setup.size(), decoder, problems);
    return t;
}

// A short phrase: a rising triad on each touched channel (modulation and aftertouch where the
// set-up sets their effect), then each touched drum note; without any, a triad on channel 1 and
// a bass drum, snare and hi-hat.
std::vector<Event> demoPhrase(const Touched& touched) {
    std::vector<Event> events;
    std::set<int> channels = touched.channels;
    std::set<int> drums = touched.drumNotes;
    if (channels.empty() && drums.empty()) {
        channels.insert(1);
        drums = {36, 38, 42};
    }
    double at = 0.2;
    auto add = [&](double s, std::initializer_list<std::uint8_t> b) {
        events.push_back(Event{s, b});
    };
    for (int ch : channels) {
        const std::uint8_t c = static_cast<std::uint8_t>(ch - 1);
        if (ch == drumChannel && !drums.empty()) continue; // the drum notes play below
        const bool mod = touched.modulated.count(ch) != 0;
        const bool press = touched.pressed.count(ch) != 0;
        const std::uint8_t notes[3] = {60, 64, 67};
        for (int i = 0; i < 3; ++i) {
            add(at + 0.3 * i, {static_cast<std::uint8_t>(0x90 | c), notes[i], 96});
        }
        if (mod) add(at + 0.3, {static_cast<std::uint8_t>(0xB0 | c), 1, 100});
        if (press) add(at + 0.6, {static_cast<std::uint8_t>(0xD0 | c), 100});
        for (int i = 0; i < 3; ++i)
            add(at + 1.2, {static_cast<std::uint8_t>(0x80 | c), notes[i], 0});
        if (mod) add(at + 1.2, {static_cast<std::uint8_t>(0xB0 | c), 1, 0});
        if (press) add(at + 1.2, {static_cast<std::uint8_t>(0xD0 | c), 0});
        at += 1.5;
    }
    for (int note : drums) {
        const std::uint8_t n = static_cast<std::uint8_t>(note);
        add(at, {0x99, n, 100});
        add(at + 0.3, {0x89, n, 0});
        at += 0.35;
    }
    return events;
}

void putWord(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::vector<std::uint8_t> wavHeader(std::size_t frames) {
    const std::uint32_t data = static_cast<std::uint32_t>(frames * 4);
    std::vector<std::uint8_t> h;
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    putWord(h, 36 + data, 4);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putWord(h, 16, 4);
    putWord(h, 1, 2); // PCM
    putWord(h, 2, 2);
    putWord(h, frameRate, 4);
    putWord(h, frameRate * 4, 4);
    putWord(h, 4, 2);
    putWord(h, 16, 2);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    putWord(h, data, 4);
    return h;
}

std::int16_t sample16(float v) {
    const float s = std::round(std::max(-1.0f, std::min(1.0f, v)) * 32767.0f);
    return static_cast<std::int16_t>(s);
}

// Renders the events; with seconds < 0 until the sound has died away after the last one.
std::vector<std::uint8_t> renderAudio(orvsynth::Synth& synth, const std::vector<Event>& events,
                                      double seconds) {
    std::vector<std::uint8_t> pcm;
    std::vector<float> left(block), right(block);
    const double lastEvent = events.empty() ? 0.0 : events.back().seconds;
    const std::size_t fixedFrames =
        seconds >= 0 ? static_cast<std::size_t>(std::min(seconds, longest) * frameRate) : 0;
    const std::size_t limitFrames =
        seconds >= 0
            ? fixedFrames
            : static_cast<std::size_t>(std::min(lastEvent + tailLimit, longest) * frameRate);
    const std::size_t quietFrames = static_cast<std::size_t>(quietSpan * frameRate);
    std::size_t next = 0;
    std::size_t frame = 0;
    std::size_t quietSince = 0;
    while (frame < limitFrames) {
        // Events take effect at the block they fall into (23 ms at most late).
        while (next < events.size() && events[next].seconds * frameRate < frame + block) {
            synth.feed(events[next].bytes.data(), events[next].bytes.size());
            ++next;
        }
        const std::size_t n = std::min(block, limitFrames - frame);
        synth.render(left.data(), right.data(), n);
        bool loud = false;
        for (std::size_t i = 0; i < n; ++i) {
            const std::int16_t l = sample16(left[i]);
            const std::int16_t r = sample16(right[i]);
            putWord(pcm, static_cast<std::uint16_t>(l), 2);
            putWord(pcm, static_cast<std::uint16_t>(r), 2);
            loud = loud || std::fabs(left[i]) >= quietLevel || std::fabs(right[i]) >= quietLevel;
        }
        frame += n;
        if (loud) quietSince = frame;
        if (seconds < 0 && next == events.size() && frame >= lastEvent * frameRate &&
            frame - quietSince >= quietFrames)
            break;
    }
    return pcm;
}

bool writeWav(const std::string& path, const std::vector<std::uint8_t>& pcm) {
    const std::vector<std::uint8_t> header = wavHeader(pcm.size() / 4);
    if (path == "-") {
        return std::fwrite(header.data(), 1, header.size(), stdout) == header.size() &&
               std::fwrite(pcm.data(), 1, pcm.size(), stdout) == pcm.size();
    }
    ReplacingFile out(path.c_str());
    WriteResult result;
    if (!beginWrite(out, confirmOverwrite, &result)) {
        if (result == WriteResult::declined && !result.refusal.empty())
            tellBox(result.refusal.c_str(), captionSave);
        else if (result == WriteResult::declined)
            usageError("Die Ausgabedatei existiert bereits und bleibt unverändert; --force "
                       "überschreibt sie.");
        else if (result == WriteResult::failed)
            tellBox(textSaveFailed, captionError);
        return false;
    }
    std::FILE* f = out.file();
    std::fwrite(header.data(), 1, header.size(), f);
    std::fwrite(pcm.data(), 1, pcm.size(), f);
    if (!out.commit()) {
        tellBox(textSaveFailed, captionError);
        return false;
    }
    return true;
}

// The set-up's bytes: a settings file through the encoder, a .syx or .mid file as it is.
bool setupEvents(const std::string& path, std::vector<Event>* events) {
    std::vector<std::uint8_t> head;
    if (!readInputFile(path, &head)) return false;
    const std::string ext = lowerExtension(path);
    const bool settings = head.size() >= 2 && head[0] == 'K' && head[1] == 'X';
    if (!settings &&
        (ext == ".syx" || ext == ".mid" || looksLikeMidiFile(head.data(), head.size()) ||
         (!head.empty() && head[0] == 0xF0))) {
        std::vector<Event> read;
        if (!readEvents(path, &read)) return false;
        // A set-up is applied before the phrase, however its file spaces its messages.
        for (Event& e : read)
            e.seconds = 0;
        *events = std::move(read);
        return true;
    }
    if (!makeHiddenList()) return false;
    bool ok = readInput(path, allKinds);
    std::vector<std::uint8_t> bytes;
    if (ok && !encodeSetup(&bytes)) {
        usageError("Die Set-Up Datei ließ sich nicht in MIDI-Meldungen umsetzen: " + path);
        ok = false;
    }
    closeList();
    if (ok && !bytes.empty()) events->push_back(Event{0, bytes});
    return ok;
}

} // namespace

int renderCommand(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, {"--play", "--soundfont", "--seconds", "--format", "--force"},
                      &o))
        return exitUsage;
    if (o.help) {
        std::fputs(helpRender, stdout);
        return exitOk;
    }
    if (o.files.size() != 2) {
        usageError("render erwartet eine Set-Up Datei und eine Ausgabedatei (orvtool render "
                   "--help).");
        return exitUsage;
    }
    const std::string& out = o.files[1];
    if (o.format.empty() ? lowerExtension(out) != ".wav" : o.format != "wav") {
        usageError("Die Ausgabedatei muss auf .wav enden, oder --format wav nennt das Format: " +
                   out);
        return exitUsage;
    }
    std::vector<Event> setup;
    if (!setupEvents(o.files[0], &setup)) return exitFailed;
    std::vector<std::uint8_t> setupBytes;
    for (const Event& e : setup)
        setupBytes.insert(setupBytes.end(), e.bytes.begin(), e.bytes.end());

    std::vector<Event> phrase;
    if (!o.play.empty()) {
        if (!readEvents(o.play, &phrase)) return exitFailed;
    } else {
        phrase = demoPhrase(touchedBy(setupBytes));
    }
    std::stable_sort(phrase.begin(), phrase.end(),
                     [](const Event& a, const Event& b) { return a.seconds < b.seconds; });

    orvsynth::Options options;
    if (!o.soundFont.empty()) options.soundFonts = {o.soundFont};
    std::string error;
    std::unique_ptr<orvsynth::Synth> synth = orvsynth::Synth::open(options, &error);
    if (!synth) {
        std::fprintf(stderr, "orvtool: %s\n", error.c_str());
        return exitFailed;
    }
    synth->feed(setupBytes.data(), setupBytes.size());
    const std::vector<std::uint8_t> pcm = renderAudio(*synth, phrase, o.seconds);
    return writeWav(out, pcm) ? exitOk : exitFailed;
}
