// Shell link reading by the layout alone, bounded by the bytes the file holds.
#include "shell_link.h"

namespace kxdialog {
namespace {

constexpr std::size_t headerSize = 76;
constexpr std::size_t linkInfoHeaderSize = 28;

// The 16-bit little-endian value at pos, if both bytes are there.
bool word(const unsigned char* bytes, std::size_t size, std::size_t pos, std::size_t& value) {
    if (pos > size || size - pos < 2) return false;
    value = static_cast<std::size_t>(bytes[pos]) | (static_cast<std::size_t>(bytes[pos + 1]) << 8);
    return true;
}

} // namespace

bool readLinkTarget(const unsigned char* bytes, std::size_t size, std::string& target) {
    target.clear();
    if (!bytes) return false;
    std::size_t idListSize = 0;
    if (!word(bytes, size, headerSize, idListSize)) return false;
    const std::size_t volumeId = headerSize + 2 + idListSize + linkInfoHeaderSize;
    std::size_t volumeIdSize = 0;
    if (!word(bytes, size, volumeId, volumeIdSize)) return false;
    // Smaller than its own size field, the VolumeID would lead back into what was already read.
    if (volumeIdSize < 2) return false;
    const std::size_t path = volumeId + volumeIdSize;
    if (path >= size) return false;
    for (std::size_t i = path; i < size && bytes[i] != 0; ++i) {
        // Cut, the target would name another program or document than the link's.
        if (target.size() == linkTargetMax) {
            target.clear();
            return false;
        }
        target += static_cast<char>(bytes[i]);
    }
    return true;
}

} // namespace kxdialog
