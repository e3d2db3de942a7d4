// Checking raw MIDI bytes before they go out: a synthesizer that gets half a message may take
// the next message's bytes for the rest of it.
#include "midi_bytes.h"

#include "texts.h"

#include <cctype>
#include <cstdio>

namespace orvtool {

namespace {

std::string hexByte(std::uint8_t b) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Data bytes after a status byte; -1 for a status that starts no message here.
int dataBytesAfter(std::uint8_t status) {
    if (status < 0xF0) return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 1;
    case 0xF2:
        return 2;
    case 0xF6:
        return 0;
    default:
        return -1;
    }
}

// The fault, told at the byte where it is.
std::string at(std::size_t index, std::uint8_t b, const std::string& fault) {
    return textAtByte(index + 1, hexByte(b), fault);
}

} // namespace

bool parseHexBytes(const std::string& text, std::vector<std::uint8_t>* bytes, std::string* error) {
    bytes->clear();
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
               text[end] != ',')
            ++end;
        std::string word = text.substr(i, end - i);
        const std::size_t column = i + 1;
        i = end;
        if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))
            word = word.substr(2);
        bool good = !word.empty();
        for (char c : word)
            good = good && hexDigit(c) >= 0;
        if (!good || (word.size() > 2 && word.size() % 2 != 0)) {
            *error = textNotHexByte(column, text.substr(column - 1, end - column + 1));
            bytes->clear();
            return false;
        }
        if (word.size() == 1) word = "0" + word;
        for (std::size_t k = 0; k < word.size(); k += 2)
            bytes->push_back(
                static_cast<std::uint8_t>(hexDigit(word[k]) * 16 + hexDigit(word[k + 1])));
    }
    return true;
}

bool splitMidiBytes(const std::vector<std::uint8_t>& bytes, std::vector<MidiMessage>* messages,
                    std::string* error) {
    messages->clear();
    auto fail = [&](const std::string& text) {
        *error = text;
        messages->clear();
        return false;
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t start = i;
        const std::uint8_t status = bytes[i];
        if (status < 0x80) return fail(at(i, status, textDataWithoutStatus));
        if (status == 0xF0) {
            ++i;
            while (i < bytes.size() && bytes[i] < 0x80)
                ++i;
            if (i == bytes.size()) return fail(at(start, status, textSysexUnended));
            if (bytes[i] != 0xF7) return fail(at(i, bytes[i], textStatusInSysex(start + 1)));
            ++i;
        } else {
            const int data = dataBytesAfter(status);
            if (data < 0)
                return fail(
                    at(i, status, status == 0xF7 ? textEndWithoutStart : textStatusStartsNothing));
            ++i;
            for (int k = 0; k < data; ++k, ++i) {
                if (i == bytes.size()) return fail(at(start, status, textDataMissing(data)));
                if (bytes[i] >= 0x80) return fail(at(i, bytes[i], textDataExpected(start + 1)));
            }
        }
        messages->emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                               bytes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
}

std::string hexLine(const MidiMessage& message) {
    std::string line;
    for (std::uint8_t b : message) {
        if (!line.empty()) line += ' ';
        line += hexByte(b);
    }
    return line;
}

} // namespace orvtool
