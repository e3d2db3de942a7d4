// Data requests to a device: the request's bytes, and what is taken of the answers a device gives.
#include "midi_fixture.h"

#include <kxmidi/data_request.h>

#include <chrono>

namespace {

using Bytes = std::vector<win::BYTE>;

win::BYTE checksumOf(const Bytes& m, std::size_t from, std::size_t to) {
    unsigned sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += m[i];
    return static_cast<win::BYTE>((128 - sum % 128) % 128);
}

Bytes dataSet(win::BYTE model, unsigned long address, const Bytes& data) {
    Bytes m{0xF0,
            0x41,
            0x10,
            model,
            0x12,
            static_cast<win::BYTE>((address >> 14) & 0x7F),
            static_cast<win::BYTE>((address >> 7) & 0x7F),
            static_cast<win::BYTE>(address & 0x7F)};
    m.reserve(m.size() + data.size() + 2);
    m.insert(m.end(), data.begin(), data.end());
    m.push_back(checksumOf(m, 5, m.size()));
    m.push_back(0xF7);
    return m;
}

// How the module in the test answers a request.
enum class Answering { whole, inTwo, half, badChecksum, otherAddress, never };

// A module whose every byte holds the low seven bits of its address, answering RQ1 on its out.
Bytes valuesAt(unsigned long address, unsigned long size) {
    Bytes data;
    for (unsigned long i = 0; i < size; ++i)
        data.push_back(static_cast<win::BYTE>((address + i) & 0x7F));
    return data;
}

std::vector<Bytes> answer(const Bytes& sent, Answering how) {
    if (sent.size() != 13 || sent[4] != 0x11 || how == Answering::never) return {};
    const win::BYTE model = sent[3];
    const unsigned long address = (sent[5] << 14) | (sent[6] << 7) | sent[7];
    const unsigned long size = (sent[8] << 14) | (sent[9] << 7) | sent[10];
    const Bytes data = valuesAt(address, size);
    switch (how) {
    case Answering::whole:
        return {dataSet(model, address, data)};
    case Answering::inTwo: {
        const auto half = static_cast<long>(size / 2);
        return {dataSet(model, address, Bytes(data.begin(), data.begin() + half)),
                dataSet(model, address + half, Bytes(data.begin() + half, data.end()))};
    }
    case Answering::half:
        return {dataSet(model, address, Bytes(data.begin(), data.begin() + size / 2))};
    case Answering::badChecksum: {
        Bytes m = dataSet(model, address, data);
        m[m.size() - 2] ^= 0x01;
        return {m};
    }
    case Answering::otherAddress:
        return {dataSet(model, address + 0x100, data)};
    case Answering::never:
        break;
    }
    return {};
}

class DataRequestTest : public MidiFixture {
  protected:
    void SetUp() override {
        midi.setup().inputs.push_back({"Roland Audio Producer VAV-10"});
        MidiFixture::SetUp();
        ASSERT_EQ(win::midiInOpen(&hIn, 0, 0, 0, 0), win::MMSYSERR_NOERROR);
    }
    void TearDown() override {
        win::midiInClose(hIn);
        MidiFixture::TearDown();
    }
    void answerBy(Answering how) {
        midi.setup().replies = [how](const Bytes& sent) { return answer(sent, how); };
    }
    win::HMIDIIN hIn = 0;
};

const kxmidi::DataRequest voiceReserve{0x42, {0x40, 0x01, 0x10}, 16};

TEST(DataRequestMessage, a_request_carries_address_size_and_the_data_set_checksum) {
    const std::vector<unsigned char> expected{0xF0, 0x41, 0x10, 0x42, 0x11, 0x40, 0x01,
                                              0x10, 0x00, 0x00, 0x10, 0x1F, 0xF7};
    EXPECT_EQ(kxmidi::dataRequestMessage(voiceReserve), expected);
    const kxmidi::DataRequest large{0x56, {0x01, 0x0A, 0x00}, 200}; // 200 = 01 48
    const auto m = kxmidi::dataRequestMessage(large);
    EXPECT_EQ(Bytes(m.begin() + 8, m.begin() + 11), (Bytes{0x00, 0x01, 0x48}));
    unsigned sum = 0;
    for (std::size_t i = 5; i < m.size() - 1; ++i)
        sum += m[i];
    EXPECT_EQ(sum % 128, 0u) << "address, size and checksum add up to a multiple of 128";
}

TEST_F(DataRequestTest, the_answers_of_a_device_are_taken_as_far_as_they_are_right) {
    struct Case {
        Answering how;
        kxmidi::RequestOutcome outcome;
        unsigned long received;
        std::size_t dataSets;
        int badChecksums;
        int strays;
        const char* problem; // a part of what the caller is told; "" for nothing
    } const cases[] = {
        {Answering::whole, kxmidi::RequestOutcome::answered, 16, 1, 0, 0, ""},
        {Answering::inTwo, kxmidi::RequestOutcome::answered, 16, 2, 0, 0, ""},
        {Answering::half, kxmidi::RequestOutcome::partial, 8, 1, 0, 0, "nur 8 von 16 Bytes"},
        {Answering::badChecksum, kxmidi::RequestOutcome::noAnswer, 0, 0, 1, 0, "Prüfsumme"},
        {Answering::otherAddress, kxmidi::RequestOutcome::noAnswer, 0, 0, 0, 1, "andere Adresse"},
        {Answering::never, kxmidi::RequestOutcome::noAnswer, 0, 0, 0, 0, "nicht geantwortet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        answerBy(c.how);
        const kxmidi::RequestAnswer a = kxmidi::requestData(0, hOut, hIn, voiceReserve, 100);
        EXPECT_EQ(a.outcome, c.outcome);
        EXPECT_EQ(a.received, c.received);
        EXPECT_EQ(a.dataSets.size(), c.dataSets);
        EXPECT_EQ(a.badChecksums, c.badChecksums);
        EXPECT_EQ(a.strayAnswers, c.strays);
        const std::string problem = kxmidi::requestProblem(voiceReserve, a);
        if (*c.problem) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
            EXPECT_NE(problem.find("42H 40 01 10, 16 Bytes"), std::string::npos) << problem;
        } else {
            EXPECT_EQ(problem, "");
        }
        for (const auto& set : a.dataSets) {
            EXPECT_EQ(set.front(), 0xF0);
            EXPECT_EQ(set.back(), 0xF7);
        }
    }
    EXPECT_TRUE(boxes.shown().empty()) << "answers are told by the caller";
}

TEST_F(DataRequestTest, a_request_waits_no_longer_than_its_time_and_goes_out_as_one_block) {
    answerBy(Answering::never);
    const auto start = std::chrono::steady_clock::now();
    const kxmidi::RequestAnswer a = kxmidi::requestData(0, hOut, hIn, voiceReserve, 150);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(a.outcome, kxmidi::RequestOutcome::noAnswer);
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
    ASSERT_EQ(calls("long").size(), 1u);
    EXPECT_EQ(calls("long")[0].bytes, kxmidi::dataRequestMessage(voiceReserve));
}

TEST_F(DataRequestTest, what_waited_on_the_input_before_the_request_is_no_answer) {
    answerBy(Answering::never);
    midi.arrive(0, dataSet(0x42, 0x400110, valuesAt(0x400110, 16)));
    const kxmidi::RequestAnswer a = kxmidi::requestData(0, hOut, hIn, voiceReserve, 50);
    EXPECT_EQ(a.outcome, kxmidi::RequestOutcome::noAnswer);
    EXPECT_TRUE(a.dataSets.empty());
}

TEST_F(DataRequestTest, a_request_that_cannot_be_sent_is_told_once_and_waits_for_nothing) {
    answerBy(Answering::whole);
    midi.setup().longMsgError = win::MMSYSERR_NOMEM;
    boxes.answer(win::IDOK);
    const kxmidi::RequestAnswer a = kxmidi::requestData(0, hOut, hIn, voiceReserve, 5000);
    EXPECT_EQ(a.outcome, kxmidi::RequestOutcome::sendFailed);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(kxmidi::requestProblem(voiceReserve, a).find("nicht gesendet"), std::string::npos);
}

// Two requests of the card's map, then two of the GS map, as a list for the whole set-up.
const std::vector<kxmidi::DataRequest> twoMaps{{0x56, {0x01, 0x00, 0x00}, 6},
                                               {0x56, {0x01, 0x01, 0x00}, 6},
                                               {0x42, {0x40, 0x01, 0x10}, 16},
                                               {0x42, {0x40, 0x01, 0x30}, 3}};

TEST_F(DataRequestTest, a_list_is_asked_as_far_as_the_device_has_the_map_and_is_there) {
    struct Case {
        const char* what;
        Answering card;            // how the card's map is answered (the GS map: whole)
        int cardAnsweredFirst;     // how many card requests answer as `card` before the rest whole
        bool sendFails;            // every send fails
        std::size_t sent;          // requests that went out
        int answered;              // requests answered whole
        std::vector<int> silentAt; // numbers of the steps that found a map silent
    } const cases[] = {
        {"every map answers", Answering::whole, 2, false, 4, 4, {}},
        {"a module without the card's map", Answering::never, 2, false, 3, 2, {1}},
        {"a garbled first answer shows the map is there",
         Answering::badChecksum,
         1,
         false,
         4,
         3,
         {}},
        {"a request that went wrong still asks the next", Answering::half, 1, false, 4, 3, {}},
        {"a device gone answers nothing more", Answering::whole, 2, true, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        midi.clear();
        int cardAsked = 0;
        midi.setup().replies = [&](const Bytes& sent) {
            if (sent.size() > 3 && sent[3] == 0x56 && cardAsked++ < c.cardAnsweredFirst)
                return answer(sent, c.card);
            return answer(sent, Answering::whole);
        };
        midi.setup().longMsgError = c.sendFails ? win::MMSYSERR_NOMEM : win::MMSYSERR_NOERROR;
        if (c.sendFails) boxes.answer(win::IDOK);
        std::vector<int> before, silentAt;
        const kxmidi::RequestAnswers all =
            kxmidi::requestAll(0, hOut, hIn, twoMaps, 100, [&](const kxmidi::RequestStep& step) {
                EXPECT_EQ(step.count, 4);
                if (!step.answer) before.push_back(step.number);
                if (step.answer && step.mapSilent) silentAt.push_back(step.number);
                return true;
            });
        EXPECT_EQ(before.size(), c.sent) << "each request is announced before it is sent";
        EXPECT_EQ(calls("long").size(), c.sent);
        EXPECT_EQ(all.answered, c.answered);
        EXPECT_EQ(silentAt, c.silentAt);
        EXPECT_FALSE(all.stopped);
        EXPECT_EQ(all.firstProblem.empty(), c.answered == 4) << all.firstProblem;
    }
}

TEST_F(DataRequestTest, the_callback_stops_a_list_before_the_next_request_goes_out) {
    answerBy(Answering::whole);
    const kxmidi::RequestAnswers all =
        kxmidi::requestAll(0, hOut, hIn, twoMaps, 100, [](const kxmidi::RequestStep& step) {
            return step.answer || step.number < 3; // as the user's Abbrechen before the third
        });
    EXPECT_TRUE(all.stopped);
    EXPECT_EQ(calls("long").size(), 2u);
    EXPECT_EQ(all.answered, 2);
    EXPECT_EQ(all.received, 12u);
    // The data sets of both answers, one after the other, ready for the import.
    EXPECT_EQ(all.answer.size(), 2u * (10 + 6));
}

} // namespace
