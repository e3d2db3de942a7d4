// Data requests: asking a GS device for the values it holds at an address (a Roland RQ1 message)
// and taking the data sets (DT1) it answers with on an input.
#pragma once

#include "kxmidi/export.h"

#include <win/mmsystem.h>

#include <string>
#include <vector>

namespace kxmidi {

// `size` bytes from `address` (three 7-bit bytes, high first: 40 01 10) of the map of `model`
// (42H the GS map, 56H the card's own).
struct DataRequest {
    unsigned char model = 0x42;
    unsigned char address[3] = {};
    unsigned long size = 1;
};

enum class RequestOutcome {
    answered,   // every byte of the request arrived, in data sets whose checksum was right
    partial,    // some of it arrived before the time was up
    noAnswer,   // none of it arrived before the time was up
    sendFailed, // the request could not be sent (the device's error, already told, in `error`)
    readFailed, // the input failed while waiting (its error in `error`)
};

struct RequestAnswer {
    RequestOutcome outcome = RequestOutcome::noAnswer;
    // The data sets that answered, whole (F0 … F7) and checked, in the order they arrived.
    std::vector<std::vector<unsigned char>> dataSets;
    unsigned long received = 0; // bytes of the request they hold
    int badChecksums = 0;       // data sets for the request whose checksum was wrong: not taken
    int strayAnswers = 0;       // data sets for another model or address: not taken
    win::MMRESULT error = 0;
};

// The request as it goes out: F0 41 10 model 11, the address, the size (three 7-bit bytes each),
// the checksum of the data set framing, F7.
KXMIDI_EXPORT std::vector<unsigned char> dataRequestMessage(const DataRequest& request);

// Sends the request on hOut through midiSendSX — so it is paced like every send, and a failed
// send is told in hwnd's box — and takes what arrives on hIn until every requested byte has come
// or timeoutMs have passed. What waited on hIn before the request is no answer to it and is
// dropped; messages that are no data set are passed over. Shows no box for a missing, cut or
// wrong answer: the caller says what it asked for (requestProblem).
KXMIDI_EXPORT RequestAnswer requestData(win::HWND hwnd, win::HMIDIOUT hOut, win::HMIDIIN hIn,
                                        const DataRequest& request, unsigned timeoutMs);

// What went wrong with an answer, in German; empty when it was answered whole and nothing wrong
// came with it.
KXMIDI_EXPORT std::string requestProblem(const DataRequest& request, const RequestAnswer& answer);

} // namespace kxmidi
