// Data requests: asking a GS device for the values it holds at an address (a Roland RQ1 message)
// and taking the data sets (DT1) it answers with on an input.
#pragma once

#include "kxmidi/export.h"

#include <win/mmsystem.h>

#include <functional>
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

// The request for `size` bytes from the address written as one number, 0xAABBCC for AA BB CC.
inline DataRequest dataRequestAt(int model, int address, unsigned long size) {
    DataRequest r;
    r.model = static_cast<unsigned char>(model);
    r.address[0] = static_cast<unsigned char>(address >> 16 & 0xFF);
    r.address[1] = static_cast<unsigned char>(address >> 8 & 0xFF);
    r.address[2] = static_cast<unsigned char>(address & 0xFF);
    r.size = size;
    return r;
}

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

// One step of asking a device for a list of requests, as the caller's callback sees it.
struct RequestStep {
    int number = 0; // of the request in the list, from 1
    int count = 0;  // requests in the list
    const DataRequest* request = nullptr;
    // Null before the request is sent; its answer after.
    const RequestAnswer* answer = nullptr;
    // With an answer: nothing at all came, nor for the map before, so the device lacks the
    // request's map (a GS module has no card map) and its further requests are not asked.
    bool mapSilent = false;
};
// Called before and after each request that is asked; false stops the asking there (before a
// request: it is not sent).
using RequestCallback = std::function<bool(const RequestStep&)>;

// What asking for a list gave.
struct RequestAnswers {
    int answered = 0;                  // requests answered whole; the rest were not
    unsigned long received = 0;        // bytes of all answers
    std::vector<unsigned char> answer; // the checked data sets, one after the other
    std::string firstProblem;          // requestProblem of the first request with one
    bool stopped = false;              // the callback stopped the asking
};

// Asks for each request in turn through requestData. A map that nothing has come back for when
// one of its requests goes unanswered is not asked further, each request would wait its time for
// nothing; a wrong answer (bad checksum, another address) shows that the map is there. A failed
// send or input ends the asking: a device gone answers nothing more. A request not asked counts
// as not answered.
KXMIDI_EXPORT RequestAnswers requestAll(win::HWND hwnd, win::HMIDIOUT hOut, win::HMIDIIN hIn,
                                        const std::vector<DataRequest>& requests,
                                        unsigned timeoutMs, const RequestCallback& step = {});

} // namespace kxmidi
