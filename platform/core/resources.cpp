// Modules and their resources. Each deliverable registers its tables under its own instance.
#include "core/resources.h"
#include "core/config.h"
#include "core/handles.h"
#include "win/kernel.h"
#include "win/user.h"

#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace win::detail {
namespace {

// A string table as its deliverable holds it; the newest table of an id wins.
struct StringTable {
    const StringResource* entries;
    std::size_t count;
};

struct Module {
    std::string name;
    std::vector<StringTable> stringTables;         // kept in place, not copied
    std::deque<std::vector<StringResource>> owned; // copies of tables given for the moment
    std::deque<std::string> ownedTexts;
    std::map<UINT, ImageResource> icons;
    std::map<UINT, ImageResource> cursors;
    std::map<UINT, ImageResource> bitmaps;
};

std::map<std::string, HINSTANCE>& modulesByName() {
    static std::map<std::string, HINSTANCE> all;
    return all;
}

Module* findModule(HINSTANCE instance) {
    return handleAs<Module>(instance, HandleKind::Instance);
}

} // namespace

void registerImage(HINSTANCE instance, ImageKind kind, UINT id, ImageResource image) {
    Module* m = findModule(instance);
    if (!m) return;
    auto& table = kind == ImageKind::Icon     ? m->icons
                  : kind == ImageKind::Cursor ? m->cursors
                                              : m->bitmaps;
    table[id] = image;
}

const ImageResource* findImage(HINSTANCE instance, ImageKind kind, UINT id) {
    Module* m = findModule(instance);
    if (!m) return nullptr;
    auto& table = kind == ImageKind::Icon     ? m->icons
                  : kind == ImageKind::Cursor ? m->cursors
                                              : m->bitmaps;
    auto it = table.find(id);
    if (it == table.end()) return nullptr;
    ImageResource& image = it->second;
    if (image.draw) {
        image.argb.assign(static_cast<std::size_t>(image.width) * image.height, 0);
        const auto draw = std::move(image.draw);
        image.draw = nullptr;
        draw(image.argb.data());
    }
    return &image;
}

} // namespace win::detail

namespace win {
using namespace detail;

HINSTANCE moduleInstance(const char* moduleName) {
    const std::string name = moduleName ? moduleName : "";
    auto& all = modulesByName();
    if (auto it = all.find(name); it != all.end()) return it->second;
    auto* m = keepUntilExit(new Module{name, {}, {}, {}, {}, {}, {}});
    const HINSTANCE h = allocHandle(HandleKind::Instance, m);
    all[name] = h;
    return h;
}

void registerStrings(HINSTANCE instance, std::initializer_list<StringResource> strings) {
    Module* m = findModule(instance);
    if (!m) return;
    std::vector<StringResource>& copy = m->owned.emplace_back();
    for (const StringResource& s : strings)
        copy.push_back({s.id, m->ownedTexts.emplace_back(s.text ? s.text : "").c_str()});
    m->stringTables.push_back({copy.data(), copy.size()});
}

// Registering at load copies nothing: the tables are the deliverables' own constant arrays.
void registerStrings(HINSTANCE instance, const StringResource* strings, std::size_t count) {
    Module* m = findModule(instance);
    if (!m || !strings) return;
    m->stringTables.push_back({strings, count});
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
    Module* m = findModule(instance);
    if (!m || !buffer || bufferMax <= 0) return 0;
    const char* text = nullptr;
    for (auto table = m->stringTables.rbegin(); !text && table != m->stringTables.rend(); ++table)
        for (std::size_t i = 0; i < table->count; ++i)
            if (table->entries[i].id == id) text = table->entries[i].text;
    if (!text) {
        buffer[0] = '\0';
        return 0;
    }
    // Cut at a character boundary, so a short buffer never ends in half a letter.
    const std::size_t length = std::strlen(text);
    std::size_t n = std::min<std::size_t>(length, static_cast<std::size_t>(bufferMax - 1));
    while (n > 0 && n < length && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const std::string value =
        configString(section ? section : "", key ? key : "", defaultText ? defaultText : "");
    const std::size_t n = std::min<std::size_t>(value.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

void OverrideProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    overrideConfig(section ? section : "", key ? key : "", value ? value : "");
}

int GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
    return configInt(section ? section : "", key ? key : "", defaultValue);
}

void Sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace win
