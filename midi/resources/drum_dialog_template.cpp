// The drum set-up dialog's template and the names of the drum instruments, string id = note.
#include "resources/drum_dialog_template.h"

#include <win/kernel.h>

#include <iterator>

namespace kxmidi {

namespace {

constexpr win::StringResource drumNames[] = {
    {27, "Q"},
    {28, "Slap"},
    {29, "Scratch vor"},
    {30, "Scratch zurück"},
    {31, "Stock"},
    {32, "Klick"},
    {33, "Metronom-Klick"},
    {34, "Metronom-Glocke"},
    {35, "Akustische Bass-Drum"},
    {36, "Bass-Drum"},
    {37, "Stock (Snare)"},
    {38, "Akustische Snare"},
    {39, "Klatschen"},
    {40, "Elektrische Snare"},
    {41, "Große Stand-Tom"},
    {42, "Hi-Hat geschlossen"},
    {43, "Kleine Stand-Tom"},
    {44, "Hi-Hat Pedal"},
    {45, "Tiefe Tom"},
    {46, "Hi-Hat offen"},
    {47, "Mitteltiefe Tom"},
    {48, "Mittelhohe Tom"},
    {49, "Crash-Becken 1"},
    {50, "Hohe Tom"},
    {51, "Becken 1"},
    {52, "Chinesisches Becken"},
    {53, "Glocke"},
    {54, "Tamburin"},
    {55, "Splash-Becken"},
    {56, "Kuhglocke"},
    {57, "Crash-Becken 2"},
    {58, "Rassel"},
    {59, "Becken 2"},
    {60, "Bongo hoch"},
    {61, "Bongo tief"},
    {62, "Conga gedämpft"},
    {63, "Conga hoch"},
    {64, "Conga tief"},
    {65, "Timbale tief"},
    {66, "Timbale hoch"},
    {67, "Agogo hoch"},
    {68, "Agogo tief"},
    {69, "Cabasa"},
    {70, "Maracas"},
    {71, "Trillerpfeife kurz"},
    {72, "Trillerpfeife lang"},
    {73, "Guiro kurz"},
    {74, "Guiro lang"},
    {75, "Claves"},
    {76, "Klangholz hoch"},
    {77, "Klangholz tief"},
    {78, "Cuica gedämpft"},
    {79, "Cuica"},
    {80, "Triangel gedämpft"},
    {81, "Triangel"},
    {82, "Shaker"},
    {83, "Tamburin lang"},
    {84, "----------------"},
    {85, "Kastagnetten"},
    {86, "Taiko-Trommel hoch"},
    {87, "Taiko-Trommel tief"},
    {88, "Applaus"}, // in the table, but past the name list's last note
};
static_assert(std::size(drumNames) == lastNamedNote - firstNamedNote + 2);

} // namespace

void registerDrumDialog(win::HINSTANCE instance) {
    win::registerDialog(instance, drumTemplate);
    win::registerStrings(instance, drumNames, std::size(drumNames));
}

} // namespace kxmidi
