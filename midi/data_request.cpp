// Data requests to a GS device and the data sets that answer them.
#include "kxmidi/data_request.h"

#include "data_set.h"
#include "kxmidi/midi_output.h"
#include "request_texts.h"

#include <win/mmsystem.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace kxmidi {

namespace {

constexpr unsigned char roland = 0x41;
constexpr unsigned char deviceId = 0x10;
constexpr unsigned char requestCommand = 0x11;
constexpr unsigned char dataSetCommand = 0x12;
// F0 41 10 model 12 a a a, at least one data byte, checksum, F7.
constexpr std::size_t shortestDataSet = 11;

bool isDataSet(const std::vector<unsigned char>& m) {
    return m.size() >= shortestDataSet && m[0] == 0xF0 && m[1] == roland &&
           m[4] == dataSetCommand && m.back() == 0xF7;
}

// Which bytes of the request have come; a byte sent twice counts once.
struct Coverage {
    explicit Coverage(unsigned long size) : seen(size, false) {}
    unsigned long add(unsigned long from, unsigned long to) {
        unsigned long added = 0;
        for (unsigned long i = from; i < to; ++i)
            if (!seen[i]) {
                seen[i] = true;
                ++added;
            }
        return added;
    }
    std::vector<bool> seen;
};

// Takes one arrived message into the answer when it is a data set of this request.
void take(const DataRequest& request, std::vector<unsigned char> m, Coverage& coverage,
          RequestAnswer& answer) {
    if (!isDataSet(m)) return;
    const unsigned long start = orvgs::sevenBitNumber(request.address);
    const unsigned long end = start + request.size;
    const unsigned long from = orvgs::sevenBitNumber(&m[5]);
    const unsigned long to = from + (m.size() - shortestDataSet + 1);
    if (m[2] != deviceId || m[3] != request.model || to <= start || from >= end) {
        ++answer.strayAnswers;
        return;
    }
    if (orvgs::dataSetChecksum(&m[5], &m[m.size() - 2]) != m[m.size() - 2]) {
        ++answer.badChecksums;
        return;
    }
    answer.received += coverage.add(std::max(from, start) - start, std::min(to, end) - start);
    answer.dataSets.push_back(std::move(m));
}

// The oldest message waiting on the input, if any.
win::MMRESULT nextArrived(win::HMIDIIN hIn, std::vector<unsigned char>& buffer, bool& got) {
    got = false;
    win::DWORD length = 0;
    win::MMRESULT r =
        win::midiInGetMessage(hIn, buffer.data(), static_cast<win::DWORD>(buffer.size()), &length);
    if (r == win::MMSYSERR_NOERROR && length > buffer.size()) {
        buffer.resize(length);
        r = win::midiInGetMessage(hIn, buffer.data(), static_cast<win::DWORD>(buffer.size()),
                                  &length);
    }
    if (r != win::MMSYSERR_NOERROR || length == 0 || length > buffer.size()) return r;
    got = true;
    buffer.resize(length);
    return r;
}

std::string asked(const DataRequest& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%02XH %02X %02X %02X, %lu Bytes", r.model, r.address[0],
                  r.address[1], r.address[2], r.size);
    return text;
}

} // namespace

std::vector<unsigned char> dataRequestMessage(const DataRequest& request) {
    std::vector<unsigned char> m{0xF0,
                                 roland,
                                 deviceId,
                                 request.model,
                                 requestCommand,
                                 request.address[0],
                                 request.address[1],
                                 request.address[2],
                                 0,
                                 0,
                                 0};
    orvgs::putSevenBitNumber(request.size, &m[8]);
    m.push_back(orvgs::dataSetChecksum(&m[5], &m[11]));
    m.push_back(0xF7);
    return m;
}

RequestAnswer requestData(win::HWND hwnd, win::HMIDIOUT hOut, win::HMIDIIN hIn,
                          const DataRequest& request, unsigned timeoutMs) {
    RequestAnswer answer;
    std::vector<unsigned char> buffer(256);
    bool got = false;
    // What arrived before the request was asked is no answer to it.
    do {
        buffer.resize(256);
        if (win::MMRESULT r = nextArrived(hIn, buffer, got)) {
            answer.outcome = RequestOutcome::readFailed;
            answer.error = r;
            return answer;
        }
    } while (got);

    const std::vector<unsigned char> message = dataRequestMessage(request);
    if (midiSendSX(hwnd, hOut, reinterpret_cast<const signed char*>(message.data()),
                   static_cast<win::UINT>(message.size())) != message.size()) {
        answer.outcome = RequestOutcome::sendFailed;
        return answer;
    }

    Coverage coverage(request.size);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (answer.received < request.size) {
        buffer.resize(256);
        if (win::MMRESULT r = nextArrived(hIn, buffer, got)) {
            answer.outcome = RequestOutcome::readFailed;
            answer.error = r;
            return answer;
        }
        if (got) {
            take(request, buffer, coverage, answer);
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        // The input has no event to wait on; a short sleep keeps the core free.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    answer.outcome = answer.received == request.size ? RequestOutcome::answered
                     : answer.received > 0           ? RequestOutcome::partial
                                                     : RequestOutcome::noAnswer;
    return answer;
}

std::string requestProblem(const DataRequest& request, const RequestAnswer& answer) {
    char text[160] = {};
    std::string problem;
    switch (answer.outcome) {
    case RequestOutcome::answered:
        break;
    case RequestOutcome::partial:
        std::snprintf(text, sizeof text, partialAnswerText, answer.received, request.size);
        problem = text;
        break;
    case RequestOutcome::noAnswer:
        problem = noAnswerText;
        break;
    case RequestOutcome::sendFailed:
        problem = sendFailedText;
        break;
    case RequestOutcome::readFailed:
        problem = readFailedText;
        break;
    }
    auto also = [&](const char* format, int count) {
        if (count == 0) return;
        std::snprintf(text, sizeof text, format, count);
        problem += (problem.empty() ? "" : "; ") + std::string(text);
    };
    also(badChecksumText, answer.badChecksums);
    also(strayAnswerText, answer.strayAnswers);
    return problem.empty() ? problem : problem + " (" + asked(request) + ").";
}

RequestAnswers requestAll(win::HWND hwnd, win::HMIDIOUT hOut, win::HMIDIIN hIn,
                          const std::vector<DataRequest>& requests, unsigned timeoutMs,
                          const RequestCallback& step) {
    RequestAnswers all;
    struct Map {
        bool present = false; // something came for one of its requests, right or wrong
        bool silent = false;  // a request got nothing at all before anything came
    };
    std::map<unsigned char, Map> maps;
    const int count = static_cast<int>(requests.size());
    for (int i = 0; i < count; ++i) {
        const DataRequest& r = requests[static_cast<std::size_t>(i)];
        Map& map = maps[r.model];
        if (map.silent) continue;
        RequestStep now;
        now.number = i + 1;
        now.count = count;
        now.request = &r;
        if (step && !step(now)) {
            all.stopped = true;
            break;
        }
        const RequestAnswer a = requestData(hwnd, hOut, hIn, r, timeoutMs);
        if (a.outcome == RequestOutcome::answered) ++all.answered;
        // A wrong answer is an answer: the map is there, only this one came in garbled.
        if (a.received > 0 || a.badChecksums > 0 || a.strayAnswers > 0) map.present = true;
        if (a.outcome == RequestOutcome::noAnswer && !map.present) map.silent = true;
        all.received += a.received;
        for (const auto& set : a.dataSets)
            all.answer.insert(all.answer.end(), set.begin(), set.end());
        if (all.firstProblem.empty()) all.firstProblem = requestProblem(r, a);
        now.answer = &a;
        now.mapSilent = map.silent;
        if (step && !step(now)) {
            all.stopped = true;
            break;
        }
        // A device gone or an input failing answers nothing more.
        if (a.outcome == RequestOutcome::sendFailed || a.outcome == RequestOutcome::readFailed)
            break;
    }
    return all;
}

} // namespace kxmidi
