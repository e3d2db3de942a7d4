// The live destination of the tests and benchmarks: the encoder's messages go out through
// KXMIDI on an output they opened, as the editor's and orvtool's sends do.
#pragma once

#include "gs_encoder.h"

#include <kxmidi/midi_output.h>
#include <win/types.h>

namespace orvtest {

class OutputSink final : public orvgs::DeviceSink {
  public:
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

// A live destination with its sink, for the one call it is written in:
// encodeEntries(list, LiveDestination(owner, out), what).
class LiveDestination {
  public:
    LiveDestination(win::HWND owner, win::HMIDIOUT out)
        : sink_(owner, out), to_(orvgs::deviceDestination(&sink_)) {}
    LiveDestination(const LiveDestination&) = delete;
    LiveDestination& operator=(const LiveDestination&) = delete;
    operator const orvgs::Destination&() const { return to_; }

  private:
    OutputSink sink_;
    orvgs::Destination to_;
};

} // namespace orvtest
