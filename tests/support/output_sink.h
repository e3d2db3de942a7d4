// The live destination of the tests and benchmarks: the encoder's messages go out through
// KXMIDI on an output they opened, as the editor's and orvtool's sends do.
#pragma once

#include "kxmidi_output_sink.h"

namespace orvtest {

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
    kxmidi::OutputSink sink_;
    orvgs::Destination to_;
};

} // namespace orvtest
