// Whole messages out of the events an input transport hands over.
#pragma once

#include "win/mmsystem.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace win::detail::midi {

// JACK hands over one event per message, but a System Exclusive message bridged from a
// hardware port may come in several events: the first from F0H, the last up to F7H, real-time
// bytes possibly between them. This joins the parts, so only whole messages are delivered.
class InputAssembly {
  public:
    using Deliver = std::function<void(std::vector<BYTE>)>;
    // Told the whole size of each message dropped for being too long.
    using Dropped = std::function<void(std::size_t)>;
    // A System Exclusive message longer than this, F0H and F7H included, is dropped instead of
    // growing without end.
    static constexpr std::size_t kMaxSysex = MIDI_MAXINPUTMESSAGE;

    explicit InputAssembly(Deliver deliver, Dropped dropped = {})
        : deliver_(std::move(deliver)), dropped_(std::move(dropped)) {}
    // One event's bytes. A status other than a real-time one ends an unfinished System
    // Exclusive message, which is then dropped: the device broke it off.
    void take(const BYTE* data, std::size_t length);

  private:
    void endTooLong();

    Deliver deliver_;
    Dropped dropped_;
    std::vector<BYTE> sysex_;
    bool inSysex_ = false;
    bool tooLong_ = false;
    std::size_t tooLongSize_ = 0; // of the message being dropped, so far
};

} // namespace win::detail::midi
