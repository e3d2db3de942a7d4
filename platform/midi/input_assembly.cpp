// Joins System Exclusive parts and passes everything else on as it came.
#include "midi/input_assembly.h"

#include "midi/messages.h"

#include <algorithm>

namespace win::detail::midi {

void InputAssembly::take(const BYTE* data, std::size_t length) {
    std::size_t i = 0;
    while (i < length) {
        const BYTE b = data[i];
        if (b >= 0xF8) { // real-time bytes may come anywhere, even inside System Exclusive
            deliver_({b});
            ++i;
            continue;
        }
        if (inSysex_) {
            if (b < 0x80) {
                // Room is kept for the F7H.
                if (!tooLong_ && sysex_.size() + 1 >= kMaxSysex) {
                    tooLong_ = true;
                    tooLongSize_ = sysex_.size();
                    sysex_ = {};
                }
                if (tooLong_)
                    ++tooLongSize_;
                else
                    sysex_.push_back(b);
                ++i;
                continue;
            }
            inSysex_ = false;
            if (b == 0xF7) {
                ++i;
                if (tooLong_) {
                    ++tooLongSize_;
                    endTooLong();
                    continue;
                }
                sysex_.push_back(b);
                deliver_(std::move(sysex_));
                sysex_.clear();
                continue;
            }
            // Broken off by the status that follows; one too long was lost for its length.
            if (tooLong_) endTooLong();
            sysex_.clear();
        }
        if (b == 0xF0) {
            inSysex_ = true;
            tooLong_ = false;
            sysex_.assign(1, b);
            ++i;
            continue;
        }
        if (b < 0x80 || b == 0xF7) { // nothing to belong to
            ++i;
            continue;
        }
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(shortMessageLength(b)), length - i);
        deliver_(std::vector<BYTE>(data + i, data + i + n));
        i += n;
    }
}

void InputAssembly::endTooLong() {
    tooLong_ = false;
    if (dropped_) dropped_(tooLongSize_);
    tooLongSize_ = 0;
}

} // namespace win::detail::midi
