// The target path of a shell link (".lnk"), read from the file's bytes.
#pragma once

#include <cstddef>
#include <string>

namespace kxdialog {

// The most characters a target may have; a longer one is refused, never cut.
constexpr std::size_t linkTargetMax = 143;
// The furthest byte the reader can ever look at: the 76-byte header, the largest target ID list
// and VolumeID sizes the 16-bit fields can name, the 28-byte LinkInfo header and the path.
constexpr std::size_t linkBytesReachable = 76 + 2 + 0xFFFF + 28 + 0xFFFF + linkTargetMax + 1;

// The local base path of a link as the shell lays it out: the size of the target ID list at
// offset 76, that list, the 28-byte LinkInfo header, the VolumeID behind it (its size in its
// first bytes, low 16 bits) and the path behind that, up to a zero byte or the end of the
// bytes. The header's flags and the LinkInfo's offsets are not consulted. False, with target
// empty, when the layout points outside the bytes, the VolumeID names a size too small to hold
// its own size field, or the path is longer than linkTargetMax characters: nothing outside is
// ever read.
bool readLinkTarget(const unsigned char* bytes, std::size_t size, std::string& target);

} // namespace kxdialog
