// The bytes of a short message and the texts of MMSYSTEM's error codes.
#include "midi/messages.h"

#include <cstring>

namespace win::detail::midi {

int shortMessageLength(BYTE status) {
    if (status < 0x80) return 0;
    if (status < 0xC0) return 3; // note off/on, poly pressure, control change
    if (status < 0xE0) return 2; // program change, channel pressure
    if (status < 0xF0) return 3; // pitch bend
    switch (status) {
    case 0xF0:
        return 0;
    case 0xF1: // time code quarter frame
    case 0xF3: // song select
        return 2;
    case 0xF2: // song position
        return 3;
    default: // tune request, end of exclusive, the undefined ones and all real-time messages
        return 1;
    }
}

bool ShortMessageEncoder::encode(DWORD message, std::vector<BYTE>& bytes) {
    bytes.clear();
    BYTE packed[3] = {static_cast<BYTE>(message & 0xFF), static_cast<BYTE>((message >> 8) & 0xFF),
                      static_cast<BYTE>((message >> 16) & 0xFF)};
    if (packed[0] < 0x80) {
        if (runningStatus_ == 0) return false;
        const int length = shortMessageLength(runningStatus_);
        bytes.push_back(runningStatus_);
        bytes.insert(bytes.end(), packed, packed + (length - 1));
        return true;
    }
    const int length = shortMessageLength(packed[0]);
    if (length == 0) return false;
    bytes.assign(packed, packed + length);
    // Real-time bytes may sit between running-status messages; system common ones end it.
    if (packed[0] < 0xF0)
        runningStatus_ = packed[0];
    else if (packed[0] < 0xF8)
        runningStatus_ = 0;
    return true;
}

std::vector<std::vector<BYTE>> splitMessages(const BYTE* data, std::size_t length) {
    std::vector<std::vector<BYTE>> messages;
    BYTE running = 0;
    std::size_t i = 0;
    while (i < length) {
        const BYTE first = data[i];
        if (first == 0xF0) {
            // Any status byte but a real-time one ends an exclusive message, F7 or not.
            std::size_t end = i + 1;
            while (end < length && (data[end] < 0x80 || data[end] >= 0xF8))
                ++end;
            if (end < length && data[end] == 0xF7) ++end;
            messages.emplace_back(data + i, data + end);
            running = 0;
            i = end;
            continue;
        }
        std::vector<BYTE> message;
        if (first >= 0x80) {
            message.push_back(first);
            ++i;
            if (first < 0xF0)
                running = first;
            else if (first < 0xF8)
                running = 0;
        } else if (running != 0) {
            message.push_back(running);
        } else {
            ++i;
            continue;
        }
        const std::size_t wanted = static_cast<std::size_t>(shortMessageLength(message[0]));
        while (message.size() < wanted && i < length && data[i] < 0x80)
            message.push_back(data[i++]);
        messages.push_back(std::move(message));
    }
    return messages;
}

const char* errorText(MMRESULT error) {
    switch (error) {
    case MMSYSERR_NOERROR:
        return "Es ist kein Fehler aufgetreten.";
    case MMSYSERR_ERROR:
        return "Beim Zugriff auf das Midi-Gerät ist ein nicht näher bestimmter Fehler aufgetreten.";
    case MMSYSERR_BADDEVICEID:
        return "Die Gerätenummer ist ungültig: Ein solches Midi-Gerät gibt es nicht.";
    case MMSYSERR_NOTENABLED:
        return "Der Midi-Treiber konnte nicht aktiviert werden.";
    case MMSYSERR_ALLOCATED:
        return "Das Midi-Gerät wird bereits von einem anderen Programm benutzt.";
    case MMSYSERR_INVALHANDLE:
        return "Das Midi-Gerät ist nicht geöffnet: Die Gerätekennung ist ungültig.";
    case MMSYSERR_NODRIVER:
        return "Für das Midi-Gerät ist kein Treiber installiert.";
    case MMSYSERR_NOMEM:
        return "Für den Zugriff auf das Midi-Gerät ist nicht genügend Speicher frei.";
    case MMSYSERR_NOTSUPPORTED:
        return "Der Midi-Treiber unterstützt diese Funktion nicht.";
    case MMSYSERR_BADERRNUM:
        return "Diese Fehlernummer ist nicht bekannt.";
    case MMSYSERR_INVALFLAG:
        return "Beim Aufruf des Midi-Treibers wurde ein ungültiges Flag angegeben.";
    case MMSYSERR_INVALPARAM:
        return "Beim Aufruf des Midi-Treibers wurde ein ungültiger Parameter angegeben.";
    case MIDIERR_UNPREPARED:
        return "Der Datenblock wurde nicht für das Midi-Gerät vorbereitet.";
    case MIDIERR_STILLPLAYING:
        return "Das Midi-Gerät sendet noch Daten. Bitte warten Sie, bis die Übertragung beendet "
               "ist.";
    case MIDIERR_NOMAP:
        return "Für den Midi-Mapper ist keine Belegung eingerichtet.";
    case MIDIERR_NOTREADY:
        return "Das Midi-Gerät ist noch beschäftigt und nicht bereit.";
    case MIDIERR_NODEVICE:
        return "Das Midi-Gerät ist nicht mehr vorhanden. Prüfen Sie, ob es angeschlossen und "
               "eingeschaltet ist.";
    case MIDIERR_INVALIDSETUP:
        return "Die Einstellungen des Midi-Mappers sind beschädigt.";
    default:
        return nullptr;
    }
}

std::size_t copyWholeCharacters(const char* text, std::size_t length, char* out,
                                std::size_t capacity) {
    if (capacity == 0) return 0;
    std::size_t n = length < capacity - 1 ? length : capacity - 1;
    // Step back over continuation bytes to the start of the character that does not fit.
    if (n < length)
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(out, text, n);
    out[n] = '\0';
    return n;
}

MMRESULT copyErrorText(MMRESULT error, LPSTR text, UINT size) {
    const char* known = errorText(error);
    if (text && size > 0) {
        const char* source = known ? known : "";
        copyWholeCharacters(source, std::strlen(source), text, size);
    }
    if (!known) return MMSYSERR_BADERRNUM;
    if (!text || size == 0) return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

} // namespace win::detail::midi
