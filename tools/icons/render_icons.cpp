// render_icons DIR: writes the programs' icons, drawn by the programs' own code, as
// DIR/hicolor/NxN/apps/NAME.png for the sizes desktops look for.
#include "png_file.h"

#include "organ.h"
#include "resources/button_pictures.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace orvialst;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Aufruf: render_icons ZIELORDNER\n", stderr);
        return 2;
    }
    const struct {
        const char* name;
        std::vector<std::uint32_t> argb;
        int size;
    } icons[] = {
        {"de.orvial.SetUp", programIconPixels(), programIconSize},
        {"de.orvial.Orgel", orvorgel::iconPixels(), orvorgel::iconSize},
    };
    for (const auto& icon : icons) {
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const std::string s = std::to_string(size);
            const std::filesystem::path dir =
                std::filesystem::path(argv[1]) / "hicolor" / (s + "x" + s) / "apps";
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            const std::string file = (dir / (std::string(icon.name) + ".png")).string();
            if (!writePng(file, size, size, scaled(icon.argb, icon.size, size))) {
                std::fprintf(stderr, "render_icons: %s kann nicht geschrieben werden.\n",
                             file.c_str());
                return 1;
            }
        }
    }
    return 0;
}
