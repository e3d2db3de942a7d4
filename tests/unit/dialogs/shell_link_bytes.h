// Shell link files for tests, laid out as the shell writes them: header, target ID list,
// LinkInfo with its VolumeID and local base path, and the closing extra-data block.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace link_testing {

struct LinkShape {
    std::size_t idListSize = 20; // the items and the closing zero item; 2 = an empty list
    std::string volumeLabel;     // the VolumeID grows by it
};

inline void put16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

inline void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline std::vector<unsigned char> shellLink(const std::string& target, LinkShape shape = {}) {
    std::vector<unsigned char> out;
    // Header: size, class id, flags (target ID list, LinkInfo), attributes, three times, file
    // size, icon, show command, hot key and three reserved fields: 76 bytes.
    put32(out, 0x4C);
    for (unsigned char b : {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x46})
        out.push_back(b);
    put32(out, 0x1 | 0x2);
    put32(out, 0x20);
    for (int i = 0; i < 6; ++i)
        put32(out, 0x01D00000u + static_cast<std::uint32_t>(i));
    put32(out, 1234);
    put32(out, 0);
    put32(out, 1);
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    put32(out, 0);

    // Target ID list: one item filling the size, then the zero item.
    put16(out, static_cast<std::uint32_t>(shape.idListSize));
    if (shape.idListSize >= 4) {
        const std::size_t item = shape.idListSize - 2;
        put16(out, static_cast<std::uint32_t>(item));
        for (std::size_t i = 2; i < item; ++i)
            out.push_back(static_cast<unsigned char>(0x30 + i % 40));
    }
    put16(out, 0);

    // LinkInfo header (28 bytes), VolumeID, local base path, common path suffix.
    const std::uint32_t volumeSize = 16 + static_cast<std::uint32_t>(shape.volumeLabel.size()) + 1;
    const std::uint32_t pathOffset = 28 + volumeSize;
    const std::uint32_t suffixOffset = pathOffset + static_cast<std::uint32_t>(target.size()) + 1;
    put32(out, suffixOffset + 1);
    put32(out, 28);
    put32(out, 1);
    put32(out, 28);
    put32(out, pathOffset);
    put32(out, 0);
    put32(out, suffixOffset);
    put32(out, volumeSize);
    put32(out, 3);
    put32(out, 0x1234ABCD);
    put32(out, 16);
    out.insert(out.end(), shape.volumeLabel.begin(), shape.volumeLabel.end());
    out.push_back(0);
    out.insert(out.end(), target.begin(), target.end());
    out.push_back(0);
    out.push_back(0); // empty common path suffix
    put32(out, 0);    // no extra data
    return out;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Where the local base path begins in a link from shellLink.
inline std::size_t pathStart(LinkShape shape = {}) {
    return 76 + 2 + shape.idListSize + 28 + 16 + shape.volumeLabel.size() + 1;
}

} // namespace link_testing
