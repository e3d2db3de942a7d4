// The settings file's byte layout: its mark, count and records.
#include "settings_records.h"

namespace orvgs {

namespace {

bool readWord(std::FILE* f, std::int16_t* value) {
    unsigned char b[2];
    if (std::fread(b, 1, 2, f) != 2) return false;
    *value = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
    return true;
}

void writeWord(std::FILE* f, std::int16_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    const unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF),
                                static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool readRecord(std::FILE* f, SettingEntry* e) {
    if (!readWord(f, &e->kind)) return false;
    for (std::int16_t& v : e->values)
        if (!readWord(f, &v)) return false;
    return true;
}

} // namespace

bool kindInSelection(int kind, std::uint8_t kinds) {
    if (kind < kindChannel || kind > kindChorus) return false;
    return (kinds >> (kind - kindChannel)) & 1u;
}

bool readSettingsRecords(std::FILE* f, std::vector<SettingEntry>* records, int* announced) {
    char magic[2];
    if (std::fread(magic, 1, 2, f) != 2 || magic[0] != 'K' || magic[1] != 'X') return false;
    std::int16_t count = 0;
    readWord(f, &count); // a file that ends here has no records
    if (announced) *announced = count > 0 ? count : 0;
    for (int i = 0; i < count; ++i) {
        SettingEntry entry;
        if (!readRecord(f, &entry)) break;
        records->push_back(entry);
    }
    return true;
}

bool writeSettingsRecords(std::FILE* f, const SettingEntry* list, std::uint8_t kinds) {
    std::fwrite("KX", 1, 2, f);
    const long countAt = std::ftell(f);
    if (countAt < 0) return false;
    writeWord(f, 0);
    std::int16_t count = 0;
    for (const SettingEntry* e = list; e; e = e->next) {
        if (!kindInSelection(e->kind, kinds)) continue;
        writeWord(f, e->kind);
        for (std::int16_t v : e->values)
            writeWord(f, v);
        ++count;
    }
    if (std::fseek(f, countAt, SEEK_SET) != 0) return false;
    writeWord(f, count);
    return true;
}

} // namespace orvgs
