// A program of someone else's that shows the library's info box and says when it came back.
#include <kxdialog/info_box.h>

#include <cstdio>

int main() {
    std::printf("dlgInfo = %d\n", dlgInfo(0, "Fremdes Programm", "Version 1.0", "Test"));
    return 0;
}
