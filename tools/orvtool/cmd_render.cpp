// orvtool render: a set-up applied to the sound module as "Alles senden" sends it, then a phrase
// played, written as a WAV file: hearing a set-up without the card.
#include "boxes.h"
#include "commands.h"
#include "file_extension.h"
#include "file_results.h"
#include "file_texts.h"
#include "gs_encoder.h"
#include "help_texts.h"
#include "hidden_list.h"
#include "input_file.h"
#include "list_files.h"
#include "message_meaning.h"
#include "midi_clock.h"
#include "midi_stream_decoder.h"
#include "options.h"
#include "program_state.h"
#include "replacing_file.h"
#include "setting_entry.h"
#include "smf_reader.h"
#include "texts.h"

#include <orvialsynth/synth.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace orvgs;

namespace orvtool {

namespace {

constexpr int frameRate = orvsynth::sampleRate;
constexpr std::size_t block = 1024;
constexpr double tailLimit = 20.0;         // seconds after the last event, at most
constexpr double quietSpan = 0.5;          // seconds under the threshold that end the sound
constexpr float quietLevel = 1.0f / 32768; // below one step of 16 bits
// What one WAV file holds at most is 4 GiB of samples (6.7 hours); a render stops at 6 hours.
constexpr double longestSeconds = 6 * 3600.0;
constexpr std::size_t longestFrames = static_cast<std::size_t>(longestSeconds * frameRate);
constexpr int drumChannel = 10;
// The demonstration phrase is a few notes at a time of a module made for sixteen parts: raised
// to be heard, as far as it does not clip.
constexpr float demoGain = 7.943f; // 18 dB
constexpr float demoPeak = 0.891f; // -1 dBFS

struct Event {
    double seconds;
    std::vector<std::uint8_t> bytes;
};

void tellProblems(const std::string& path, const std::vector<FileProblem>& problems) {
    for (const FileProblem& p : problems)
        std::fprintf(stderr, "orvtool: %s: %s\n", shownName(path).c_str(), p.text.c_str());
}

// Every message of a .mid or .syx file, as a cable would carry them one after the other.
bool messageBytes(const std::string& path, const std::vector<std::uint8_t>& file,
                  std::vector<std::uint8_t>* bytes) {
    MidiStreamDecoder decoder([&](const MidiMessage& m) {
        if (m.problem == MessageProblem::none)
            bytes->insert(bytes->end(), m.bytes, m.bytes + m.size);
    });
    std::vector<FileProblem> problems;
    const bool read = decodeMidiBytes(file.data(), file.size(), decoder, problems);
    tellProblems(path, problems);
    if (!read) usageError(shownName(path) + ": " + textMidiHeaderUnreadable);
    return read;
}

// The phrase: every message of a MIDI file at its time, through the file's tempo changes.
bool readPhrase(const std::string& path, std::vector<Event>* events) {
    std::vector<std::uint8_t> file;
    if (!readInputFile(path, &file)) return false;
    MidiFileHeader header;
    if (!looksLikeMidiFile(file.data(), file.size())) {
        usageError(shownName(path) + ": " + textPlayNotMidi);
        return false;
    }
    if (!readMidiFileHeader(file.data(), file.size(), &header)) {
        usageError(shownName(path) + ": " + textMidiHeaderUnreadable);
        return false;
    }
    MidiClock clock;
    if (header.format > 1 || !clock.setDivision(header.division)) {
        usageError(shownName(path) + ": " + (header.format > 1 ? textPatternFile : textNoDivision));
        return false;
    }
    MidiStreamDecoder decoder([&](const MidiMessage& m) {
        if (m.problem != MessageProblem::none) return;
        events->push_back(Event{clock.secondsAt(m.tick), {m.bytes, m.bytes + m.size}});
    });
    std::vector<FileProblem> problems;
    double songEnd = 0; // a song lasts to the end of its longest track, however quiet
    const bool read =
        readMidiFile(file.data(), file.size(), decoder, problems, [&](const MetaEvent& e) {
            clock.take(e);
            if (e.type == metaEndOfTrack) songEnd = std::max(songEnd, clock.secondsAt(e.tick));
        });
    if (read && (events->empty() || songEnd > events->back().seconds))
        events->push_back(Event{songEnd, {}});
    tellProblems(path, problems);
    if (!read) usageError(shownName(path) + ": " + textMidiHeaderUnreadable);
    return read;
}

// The set-up's bytes, its input read once: a settings file through the encoder, a .syx or .mid
// file as it is (however its file spaces the messages, they are applied before the phrase).
bool setupBytes(const std::string& path, std::vector<std::uint8_t>* bytes) {
    std::vector<std::uint8_t> file;
    if (!readInputFile(path, &file)) return false;
    const std::string ext = path == "-" ? "" : lowerExtension(path);
    const bool settings = file.size() >= 2 && file[0] == 'K' && file[1] == 'X';
    if (!settings &&
        (ext == ".syx" || ext == ".mid" || looksLikeMidiFile(file.data(), file.size()) ||
         (!file.empty() && file[0] == 0xF0)))
        return messageBytes(path, file, bytes);
    if (!makeHiddenList()) return false;
    const bool ok = readInputFrom(file, path, allKinds);
    if (ok)
        encodeEntries(program.list.entries, bytesDestination(bytes),
                      {bothMessages, program.list.kinds});
    closeList();
    return ok;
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

void putWord(std::uint8_t* out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

constexpr std::size_t wavHeaderSize = 44;

void wavHeader(std::uint8_t* h, std::size_t frames) {
    const std::uint32_t data = static_cast<std::uint32_t>(frames * 4);
    std::memcpy(h, "RIFF", 4);
    putWord(h + 4, 36 + data, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putWord(h + 16, 16, 4);
    putWord(h + 20, 1, 2); // PCM
    putWord(h + 22, 2, 2);
    putWord(h + 24, frameRate, 4);
    putWord(h + 28, frameRate * 4, 4);
    putWord(h + 32, 4, 2);
    putWord(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    putWord(h + 40, data, 4);
}

// Rounded half away from zero, as std::round does, without its library call for each sample
// (below 2^23 the fraction s - i is exact) and without a branch on the fraction, which music
// takes either way at random.
inline std::int16_t sample16(float v) {
    const float s = std::max(-1.0f, std::min(1.0f, v)) * 32767.0f;
    const int i = static_cast<int>(s);
    const float fraction = s - static_cast<float>(i);
    return static_cast<std::int16_t>(i + (fraction >= 0.5f) - (fraction <= -0.5f));
}

// Where the samples go as they are made: a file that takes them block by block, its header
// filled in at the end. A levelled render (the demonstration phrase) holds its first holdFrames
// (the phrase and its tail, seconds long) until their peak sets the gain of the whole.
class WavWriter {
  public:
    WavWriter(std::FILE* file, std::size_t holdFrames) : file_(file), holdFrames_(holdFrames) {
        std::uint8_t h[wavHeaderSize];
        wavHeader(h, 0);
        ok_ = std::fwrite(h, 1, sizeof h, file_) == sizeof h;
        settled_ = holdFrames == 0;
    }

    void take(const float* left, const float* right, std::size_t n) {
        if (settled_) {
            write(left, right, n);
            return;
        }
        heldLeft_.insert(heldLeft_.end(), left, left + n);
        heldRight_.insert(heldRight_.end(), right, right + n);
        if (heldLeft_.size() >= holdFrames_) settle();
    }

    // The header's lengths, after the held samples; false when anything failed to be written.
    bool finish() {
        if (!settled_) settle();
        std::uint8_t h[wavHeaderSize];
        wavHeader(h, frames_);
        ok_ = ok_ && std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0 &&
              std::fwrite(h, 1, sizeof h, file_) == sizeof h && std::fflush(file_) == 0;
        return ok_;
    }

  private:
    void settle() {
        float peak = 0;
        for (std::size_t i = 0; i < heldLeft_.size(); ++i)
            peak = std::max({peak, std::fabs(heldLeft_[i]), std::fabs(heldRight_[i])});
        gain_ = peak * demoGain > demoPeak ? demoPeak / peak : demoGain;
        settled_ = true;
        for (std::size_t at = 0; at < heldLeft_.size(); at += block)
            write(&heldLeft_[at], &heldRight_[at], std::min(block, heldLeft_.size() - at));
        heldLeft_ = {};
        heldRight_ = {};
    }

    void write(const float* left, const float* right, std::size_t n) {
        pcm_.resize(4 * n);
        for (std::size_t i = 0; i < n; ++i) {
            putWord(&pcm_[4 * i], static_cast<std::uint16_t>(sample16(gain_ * left[i])), 2);
            putWord(&pcm_[4 * i + 2], static_cast<std::uint16_t>(sample16(gain_ * right[i])), 2);
        }
        ok_ = ok_ && std::fwrite(pcm_.data(), 1, pcm_.size(), file_) == pcm_.size();
        frames_ += n;
    }

    std::FILE* file_;
    std::size_t holdFrames_;
    bool settled_ = false;
    float gain_ = 1.0f;
    bool ok_ = true;
    std::size_t frames_ = 0;
    std::vector<std::uint8_t> pcm_;
    std::vector<float> heldLeft_, heldRight_;
};

std::size_t frameOf(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::llround(seconds * frameRate));
}

// Renders the events, each at its own frame; with seconds < 0 until the sound has died away
// after the last one (at most longestFrames). True when the sound was cut at that limit.
bool renderAudio(orvsynth::Synth& synth, const std::vector<Event>& events, double seconds,
                 WavWriter& out) {
    std::vector<float> left(block), right(block);
    const double lastEvent = events.empty() ? 0.0 : events.back().seconds;
    const std::size_t lastFrame = frameOf(lastEvent);
    const std::size_t limitFrames =
        seconds >= 0 ? frameOf(seconds) : std::min(frameOf(lastEvent + tailLimit), longestFrames);
    const std::size_t quietFrames = frameOf(quietSpan);
    std::size_t next = 0;
    std::size_t frame = 0;
    std::size_t quietSince = 0;
    while (frame < limitFrames) {
        while (next < events.size() && frameOf(events[next].seconds) <= frame) {
            synth.feed(events[next].bytes.data(), events[next].bytes.size());
            ++next;
        }
        std::size_t n = std::min(block, limitFrames - frame);
        if (next < events.size()) n = std::min(n, frameOf(events[next].seconds) - frame);
        synth.render(left.data(), right.data(), n);
        out.take(left.data(), right.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
            if (std::fabs(left[i]) >= quietLevel || std::fabs(right[i]) >= quietLevel) {
                quietSince = frame + n;
                break;
            }
        }
        frame += n;
        if (seconds < 0 && next == events.size() && frame >= lastFrame &&
            frame - quietSince >= quietFrames)
            return false;
    }
    return seconds < 0 && frame >= longestFrames;
}

// The WAV file renderer writes, named or on standard output; a failure is told with the file
// and the reason, as every writer of ours tells it.
class Output {
  public:
    explicit Output(const std::string& name) : name_(name) {}

    // Opens where the samples go; false (told) when that fails or the file is kept.
    bool open() {
        errno = 0;
        if (name_ == "-") {
            file_ = std::tmpfile();
            if (!file_) return told(WriteResult::failed);
            return true;
        }
        replacing_ = std::make_unique<ReplacingFile>(name_.c_str());
        if (!beginWrite(*replacing_, confirmOverwrite, &result_)) return told(result_);
        file_ = replacing_->file();
        return true;
    }
    std::FILE* file() const { return file_; }

    // Puts the written file in place (or copies it to standard output); false (told) on failure.
    bool commit(bool written) {
        errno = 0;
        if (name_ != "-") {
            const bool ok = written && replacing_->commit();
            if (!ok) return told(WriteResult::failed);
            return told(result_); // written, and whether it replaced a file
        }
        bool ok = written && std::fseek(file_, 0, SEEK_SET) == 0;
        char buffer[65536];
        std::size_t n;
        // Straight to the descriptor: what reaches standard output or not is told here, once.
        while (ok && (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
            for (std::size_t at = 0; ok && at < n;) {
                const ssize_t w = ::write(STDOUT_FILENO, buffer + at, n - at);
                if (w < 0 && errno == EINTR) continue;
                ok = w > 0;
                if (ok) at += static_cast<std::size_t>(w);
            }
        }
        ok = ok && !std::ferror(file_);
        std::fclose(file_);
        file_ = nullptr;
        return told(ok ? WriteResult::written : WriteResult::failed);
    }

    ~Output() {
        if (file_ && name_ == "-") std::fclose(file_);
    }

  private:
    bool told(const WriteResult& result) { return toldWrite(result, name_) == exitOk; }
    bool told(WriteResult::Code code) {
        WriteResult result = result_;
        result.code = code;
        result.reason = errno;
        return told(result);
    }

    std::string name_;
    WriteResult result_;
    std::unique_ptr<ReplacingFile> replacing_;
    std::FILE* file_ = nullptr;
};

} // namespace

int renderCommand(int argc, char** argv) {
    Options& o = program.options;
    if (!parseOptions(argc, argv, {"--play", "--soundfont", "--seconds", "--format", "--force"},
                      &o))
        return exitUsage;
    if (o.help) {
        std::fputs(helpRender, stdout);
        return exitOk;
    }
    if (o.files.size() != 2) {
        usageError(textCommandTakes("render", takesSettingsAndOutput));
        return exitUsage;
    }
    const std::string& out = o.files[1];
    if (o.format.empty() ? lowerExtension(out) != ".wav" : o.format != "wav") {
        usageError(textOutputMustEnd(endsWav, out));
        return exitUsage;
    }
    if (o.seconds > longestSeconds) {
        usageError(textSecondsTooMany);
        return exitUsage;
    }
    if (o.files[0] == "-" && o.play == "-") {
        usageError(textOneStandardInput);
        return exitUsage;
    }
    std::vector<std::uint8_t> setup;
    if (!setupBytes(o.files[0], &setup)) return exitFailed;

    std::vector<Event> phrase;
    if (!o.play.empty()) {
        if (!readPhrase(o.play, &phrase)) return exitFailed;
    } else {
        phrase = demoPhrase(touchedBy(setup));
    }
    std::stable_sort(phrase.begin(), phrase.end(),
                     [](const Event& a, const Event& b) { return a.seconds < b.seconds; });

    orvsynth::Options synthOptions;
    if (!o.soundFont.empty()) synthOptions.soundFonts = {o.soundFont};
    std::string error;
    std::unique_ptr<orvsynth::Synth> synth = orvsynth::Synth::open(synthOptions, &error);
    if (!synth) {
        std::fprintf(stderr, "orvtool: %s\n", error.c_str());
        return exitFailed;
    }
    synth->feed(setup.data(), setup.size());
    Output output(out);
    if (!output.open()) return exitFailed;
    const std::size_t hold =
        o.play.empty() ? frameOf((phrase.empty() ? 0.0 : phrase.back().seconds) + tailLimit) : 0;
    WavWriter wav(output.file(), hold);
    const bool cut = renderAudio(*synth, phrase, o.seconds, wav);
    if (!output.commit(wav.finish())) return exitFailed;
    if (cut) {
        usageError(shownName(out) + ": " + textRenderCut);
        return exitFailed;
    }
    return exitOk;
}

} // namespace orvtool
