// The library as a program sees it: its exports by name, its string table under its instance.
#include <kxmidi/kxmidi.h>

#include <win/kernel.h>
#include <win/user.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

TEST(KxmidiLibrary, offers_its_exports_by_name_and_hides_the_rest) {
    for (const char* name : {"midiSend", "midiSendSX", "midiError", "midiReceiveSX", "MIDITHRU"}) {
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    }
    // The instance handle the library keeps (kxmidi::libInstance) is not exported.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "_ZN6kxmidi11libInstanceE"), nullptr);
    // Keep the library linked in even if nothing above were called directly.
    EXPECT_NE(reinterpret_cast<void*>(&midiSend), nullptr);
}

TEST(KxmidiLibrary, registers_its_string_table_when_loaded) {
    const win::HINSTANCE instance = win::moduleInstance("kxmidi");
    const std::pair<win::UINT, std::string> cases[] = {
        {200, "Pitch"},     {206, "Halten"},        {400, "Standard"},
        {405, "Orchester"}, {500, "Konzertflügel"}, {627, "Gewehrschuß"},
    };
    for (const auto& [id, expected] : cases) {
        char text[64] = {};
        EXPECT_GT(win::LoadString(instance, id, text, sizeof text), 0) << id;
        EXPECT_EQ(std::string(text), expected) << id;
    }
}

} // namespace
