// The texts of the program-start error codes; codes without a text have no entry.
#include "resources/launcher_strings.h"

#include <win/kernel.h>

#include <iterator>

namespace kxdialog {
namespace {

constexpr win::StringResource strings[] = {
    {100, "Es ist nicht genügend Speicherplatz vorhanden, um das Programm zu starten."},
    {102, "Datei nicht gefunden."},
    {103, "Verzeichnis nicht gefunden."},
    {105, "Versuch, ein Programm dynamisch zu verbinden."},
    {106, "Library benötigt eigene Datensegmente für jeden Aufruf."},
    {108, "Nicht genügend freier Speicher."},
    {110, "Falsche Windows - Version."},
    {111, "Kein Windows - Programm."},
    {112, "OS/2 Anwendung."},
    {113, "DOS 4.0 Anwendung."},
    {114, "Unbekannter EXE - Typ."},
    {115, "Dies ist ein Programm einer früheren Windows - Version, das nicht im Protected - Modus "
          "läuft."},
    {116, "Dieses Programm kann kein zweites Mal geladen werden, da es mehrere schreibbare "
          "Datensegmente enthält."},
    {117, "Dieses Programm versucht auf eine bereits gebundene DLL zuzugreifen. Dies ist im Large "
          "- Frame EMS - Modus nicht möglich."},
    {118, "Dieses Programm kann nur im Protected - Mode gestartet werden.\nWindows befindet sich "
          "zur Zeit im Real - Modus."},
};

} // namespace

void registerLauncherStrings(win::HINSTANCE instance) {
    win::registerStrings(instance, strings, std::size(strings));
}

} // namespace kxdialog
