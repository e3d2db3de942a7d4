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
                if (sysex_.size() < kMaxSysex)
                    sysex_.push_back(b);
                else
                    tooLong_ = true;
                ++i;
                continue;
            }
            inSysex_ = false;
            if (b == 0xF7) {
                sysex_.push_back(b);
                if (!tooLong_) deliver_(std::move(sysex_));
                sysex_.clear();
                ++i;
                continue;
            }
            sysex_.clear(); // broken off by the status that follows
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

} // namespace win::detail::midi
