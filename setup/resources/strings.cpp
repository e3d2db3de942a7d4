// The setup editor's string table.
#include "resources/strings.h"

#include <iterator>

namespace {

constexpr win::StringResource strings[] = {
    // drum note names, by note number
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
    {88, "Applaus"},
    // row labels, by entry kind
    {100, "Kanal"},
    {101, "Drum"},
    {102, "Kanäle"},
    {103, "Stimmen"},
    {104, "Hall"},
    {105, "Chorus"},
    // reverb types, by type number
    {200, "Raum 1"},
    {201, "Raum 2"},
    {202, "Raum 3"},
    {203, "Halle 1"},
    {204, "Halle 2"},
    {205, "Ebene"},
    {206, "Echo"},
    {207, "Echo (Bal.)"},
};

} // namespace

void registerSetupStrings(win::HINSTANCE instance) {
    win::registerStrings(instance, strings, std::size(strings));
}
