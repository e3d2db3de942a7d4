// The GS encoder's live destination on a KXMIDI output: each message through midiSendSX or
// midiSend, which tell every failure themselves. For the programs that send set-ups (the editor,
// orvtool) and their tests; not installed, as KXMIDI's own headers know nothing of the codec.
#pragma once

#include "gs_encoder.h"

#include <kxmidi/midi_output.h>
#include <win/types.h>

namespace kxmidi {

class OutputSink final : public orvgs::DeviceSink {
  public:
    // Message boxes are owned by `owner`.
    OutputSink(win::HWND owner, win::HMIDIOUT out) : owner_(owner), out_(out) {}
    win::UINT sendSysex(const unsigned char* message, win::UINT length) override {
        return midiSendSX(owner_, out_, reinterpret_cast<const signed char*>(message), length);
    }
    win::UINT sendShort(unsigned char status, unsigned char data1, unsigned char data2) override {
        return midiSend(owner_, out_, status, data1, data2);
    }
    bool open() const override { return out_ != 0; }

  private:
    win::HWND owner_;
    win::HMIDIOUT out_;
};

} // namespace kxmidi
