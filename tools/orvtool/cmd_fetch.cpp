// orvtool fetch: asks a device for the values an entry can hold, and writes what it answers as
// a settings file, through the import's mapping and the editor's writer.
#include "commands.h"
#include "devices.h"
#include "entry_writing.h"
#include "file_extension.h"
#include "help_texts.h"
#include "options.h"
#include "output.h"
#include "program_state.h"
#include "texts.h"

#include "entry_import.h"
#include "message_table.h"
#include "midi_stream_decoder.h"
#include "readable_ranges.h"
#include "smf_reader.h"

#include <kxmidi/data_request.h>
#include <kxmidi/midi_setup.h>
#include <win/mmsystem.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace orvgs;

namespace orvtool {

namespace {

constexpr double defaultTimeout = 1.0;

const char* outcomeName(kxmidi::RequestOutcome o) {
    switch (o) {
    case kxmidi::RequestOutcome::answered:
        return "answered";
    case kxmidi::RequestOutcome::partial:
        return "partial";
    case kxmidi::RequestOutcome::noAnswer:
        return "none";
    case kxmidi::RequestOutcome::sendFailed:
        return "send-failed";
    case kxmidi::RequestOutcome::readFailed:
        return "input-failed";
    }
    return "";
}

std::string addressText(const kxmidi::DataRequest& r) {
    char text[32];
    std::snprintf(text, sizeof text, "%02XH %02X %02X %02X", r.model, r.address[0], r.address[1],
                  r.address[2]);
    return text;
}

// Each request's line goes to standard output, or to standard error when the file does.
void tell(const kxmidi::DataRequest& r, const kxmidi::RequestAnswer& a, bool json, std::FILE* to) {
    if (json) {
        std::fprintf(to,
                     "{\"model\":%d,\"address\":\"%02X %02X %02X\",\"size\":%lu,\"received\":%lu,"
                     "\"outcome\":\"%s\",\"badChecksums\":%d,\"strayAnswers\":%d}\n",
                     r.model, r.address[0], r.address[1], r.address[2], r.size, a.received,
                     outcomeName(a.outcome), a.badChecksums, a.strayAnswers);
    } else {
        std::fprintf(to, textRequestLine, addressText(r).c_str(), r.size, wordBytes(r.size),
                     a.received);
    }
    std::fflush(to);
    const std::string problem = kxmidi::requestProblem(r, a);
    if (!problem.empty()) usageError(problem);
}

// Opens the input --input names into *in; exitOk or the exit code after telling why.
int openInput(const Options& o, win::HMIDIIN* in, midiSetup_tag* setup) {
    win::UINT deviceId = 0;
    if (!o.input.empty()) {
        if (int rc = findDevice(o.input, true, &deviceId)) return rc;
    } else if (win::midiInGetNumDevs() == 0) {
        usageError(textNoInputToAnswer);
        return exitFailed;
    }
    static win::HMIDIOUT noOutput = 0;
    *setup = midiSetup_tag{};
    setup->phIn = in;
    setup->phOut = &noOutput;
    setup->inDevice = deviceId;
    setup->flags = MSF_USEID | MSF_INONLY;
    midiSetup(0, setup);
    if (!*in) {
        usageError(textInputNotOpened);
        return exitFailed;
    }
    return exitOk;
}

void closeInput(midiSetup_tag* setup) {
    setup->flags = MSF_CLOSE | MSF_INONLY;
    midiSetup(0, setup);
}

} // namespace

int fetchCommand(int argc, char** argv) {
    Options& o = program.options;
    o.timeout = defaultTimeout;
    if (!parseOptions(argc, argv,
                      {"--device", "--input", "--kinds", "--timeout", "--json", "--force",
                       "--soundfont", "--audio"},
                      &o))
        return exitUsage;
    applySynthOptions(o);
    if (o.help) {
        std::fputs(helpFetch, stdout);
        return exitOk;
    }
    if (o.files.size() != 1) {
        usageError(textCommandTakes("fetch", takesOutput));
        return exitUsage;
    }
    if (o.files[0] != "-" && lowerExtension(o.files[0]) != ".orv") {
        usageError(textOutputMustEnd(endsOrv, o.files[0]));
        return exitUsage;
    }
    std::vector<kxmidi::DataRequest> requests;
    for (const ReadableRange& range : readableRanges(o.kinds))
        requests.push_back(kxmidi::dataRequestAt(range.model, range.address, range.size));
    if (requests.empty()) {
        usageError(textNothingToAsk);
        return exitFailed;
    }

    win::HMIDIIN in = 0;
    midiSetup_tag inSetup{};
    if (int rc = openInput(o, &in, &inSetup)) return rc;
    win::HMIDIOUT out = 0;
    midiSetup_tag outSetup;
    if (int rc = openOutput(o, 0, &out, &outSetup)) {
        closeInput(&inSetup);
        return rc;
    }

    const unsigned timeoutMs = static_cast<unsigned>(o.timeout * 1000);
    std::FILE* const lines = o.files[0] == "-" ? stderr : stdout;
    const kxmidi::RequestAnswers asked =
        kxmidi::requestAll(0, out, in, requests, timeoutMs, [&](const kxmidi::RequestStep& step) {
            if (!step.answer) return true;
            tell(*step.request, *step.answer, o.json, lines);
            if (step.mapSilent) {
                char text[120];
                std::snprintf(text, sizeof text, textFetchMapSilent, step.request->model);
                usageError(text);
            }
            return true;
        });
    closeOutput(0, &outSetup);
    closeInput(&inSetup);

    EntryImport import;
    MidiStreamDecoder decoder([&import](const MidiMessage& m) { import.take(m); });
    std::vector<FileProblem> problems;
    decodeMidiBytes(asked.answer.data(), asked.answer.size(), decoder, problems);
    import.finish();
    for (const ImportProblem& p : import.problems())
        usageError(textAnswerProblem(p.text));
    const std::vector<SettingEntry> entries = import.entries();
    std::fprintf(stderr, textFetchSummary, asked.answered, requests.size(), entries.size(),
                 wordEntries(entries.size()));
    if (entries.empty()) {
        usageError(textNothingAnswered);
        return exitFailed;
    }
    const int rc = writeEntries(entries, o.files[0]);
    if (rc != exitOk) return rc;
    // What was answered but not taken is missing from the file as an unanswered request is.
    const int notTaken = import.problemCount();
    if (notTaken > 0) {
        char text[400]; // the file's name is at most 127 bytes (setFilePath)
        const std::string name = o.files[0] == "-" ? textStandardOutput : o.files[0];
        if (notTaken == 1)
            std::snprintf(text, sizeof text, textFetchNotTakenOne, name.c_str());
        else
            std::snprintf(text, sizeof text, textFetchNotTakenMany, name.c_str(), notTaken);
        usageError(text);
    }
    const bool whole = asked.answered == static_cast<int>(requests.size()) && notTaken == 0;
    return whole ? exitOk : exitFailed;
}

} // namespace orvtool
