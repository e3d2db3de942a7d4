// midiSend and midiSendSX: short and System Exclusive messages out, each failure told in a box.
#include "kxmidi/midi_output.h"
#include "midi_texts.h"

#include <win/bwcc.h>
#include <win/kernel.h>
#include <win/mmsystem.h>
#include <win/user.h>

#include <chrono>
#include <map>
#include <mutex>
#include <new>

namespace {

constexpr win::UINT sharedMoveable = win::GMEM_MOVEABLE | win::GMEM_DDESHARE;

int tellNoOutput(win::HWND hwnd) {
    return win::BWCCMessageBox(hwnd, kxmidi::noOutputText, kxmidi::errorCaption,
                               win::MB_OK | win::MB_ICONEXCLAMATION);
}

// A device that went away fails every message still to come: a send of a settings list would
// show a box for each. It is told once per run of messages on an open output: a message that
// fails again within a second of the last one (or of the box being dismissed) belongs to the same
// run and is not told again, while a later send — the user trying once more on an output the
// keyboard keeps open — is. The serial tells a handle value given out again after a close from
// the open that was told.
class VanishedOutputs {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration sameRun = std::chrono::seconds(1);

    // Whether the error is to be shown for this send.
    bool firstTime(win::HMIDIOUT hOut) {
        win::DWORD serial = 0;
        if (win::midiOutGetSerial(hOut, &serial) != win::MMSYSERR_NOERROR) return true;
        std::lock_guard guard(lock_);
        const Clock::time_point now = Clock::now();
        auto [told, added] = told_.try_emplace(hOut, Told{serial, now});
        const bool tell =
            added || told->second.serial != serial || now - told->second.last >= sameRun;
        told->second = Told{serial, now};
        return tell;
    }
    // The box has been dismissed: the run goes on from here.
    void toldAt(win::HMIDIOUT hOut) {
        std::lock_guard guard(lock_);
        if (auto told = told_.find(hOut); told != told_.end()) told->second.last = Clock::now();
    }

  private:
    struct Told {
        win::DWORD serial;
        Clock::time_point last;
    };
    std::mutex lock_;
    std::map<win::HMIDIOUT, Told> told_;
};

void tellSendError(win::HWND hwnd, win::HMIDIOUT hOut, win::MMRESULT result) {
    static VanishedOutputs vanished;
    if (result != win::MIDIERR_NODEVICE) {
        midiError(hwnd, result);
        return;
    }
    if (!vanished.firstTime(hOut)) return;
    midiError(hwnd, result);
    vanished.toldAt(hOut);
}

// One movable, shareable block, locked for the length of a call.
struct LockedBlock {
    win::HGLOBAL handle = 0;
    void* address = nullptr;
};

bool allocLocked(LockedBlock& block, win::DWORD bytes) {
    block.handle = win::GlobalAlloc(sharedMoveable, bytes);
    if (block.handle == 0) return false;
    block.address = win::GlobalLock(block.handle);
    return block.address != nullptr;
}

void release(LockedBlock& block) {
    if (block.handle == 0) return;
    if (block.address != nullptr) win::GlobalUnlock(block.handle);
    win::GlobalFree(block.handle);
    block = {};
}

} // namespace

extern "C" {

win::UINT midiSend(win::HWND hwnd, win::HMIDIOUT hOut, unsigned char status, unsigned char data1,
                   unsigned char data2) {
    if (hOut == 0) {
        tellNoOutput(hwnd);
        return 0;
    }
    const win::DWORD packed = static_cast<win::DWORD>(status) |
                              (static_cast<win::DWORD>(data1) << 8) |
                              (static_cast<win::DWORD>(data2) << 16);
    const win::MMRESULT result = win::midiOutShortMsg(hOut, packed);
    if (result != win::MMSYSERR_NOERROR) tellSendError(hwnd, hOut, result);
    return result;
}

win::UINT midiSendSX(win::HWND hwnd, win::HMIDIOUT hOut, const signed char* data,
                     win::UINT length) {
    if (hOut == 0) {
        tellNoOutput(hwnd);
        return 0;
    }
    // An empty or missing block has nothing to send; the result is the same 0 as for a failure.
    if (data == nullptr || length == 0) return 0;

    LockedBlock headerBlock;
    LockedBlock dataBlock;
    // Without memory nothing is sent; there is no text for this, and the caller sees the 0.
    if (!allocLocked(headerBlock, sizeof(win::MIDIHDR)) || !allocLocked(dataBlock, length)) {
        release(dataBlock);
        release(headerBlock);
        return 0;
    }

    char* copy = static_cast<char*>(dataBlock.address);
    for (win::UINT i = 0; i < length; ++i)
        copy[i] = static_cast<char>(data[i]);

    auto* header = new (headerBlock.address) win::MIDIHDR{};
    header->lpData = copy;
    header->dwBufferLength = length;
    header->dwFlags = 0;

    constexpr win::UINT headerSize = sizeof(win::MIDIHDR);
    win::UINT sent = 0;
    win::MMRESULT result = win::midiOutPrepareHeader(hOut, header, headerSize);
    if (result != win::MMSYSERR_NOERROR) {
        tellSendError(hwnd, hOut, result);
    } else {
        result = win::midiOutLongMsg(hOut, header, headerSize);
        if (result != win::MMSYSERR_NOERROR) {
            tellSendError(hwnd, hOut, result);
            win::midiOutUnprepareHeader(hOut, header, headerSize);
        } else {
            // The platform sleeps until the block has left before a STILLPLAYING answer, so this
            // wait paces itself to the cable instead of spinning a core. Whatever else it answers
            // ends the wait and is not the caller's concern: the block has left.
            while (win::midiOutUnprepareHeader(hOut, header, headerSize) ==
                   win::MIDIERR_STILLPLAYING) {
            }
            sent = length;
        }
    }

    release(dataBlock);
    release(headerBlock);
    return sent;
}

} // extern "C"
