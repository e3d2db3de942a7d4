// The baseline of the start-up figures: a bare Qt program showing one main window with a list;
// given --question, one that also asks a modal Yes/No question over it at its start, as a
// program does that misses its device.
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>

#include <cstring>

int main(int argc, char** argv) {
    const bool question = argc > 1 && std::strcmp(argv[1], "--question") == 0;
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Qt");
    window.setCentralWidget(new QListWidget);
    window.resize(501, 300);
    window.show();
    if (question)
        QMessageBox::question(&window, "Frage",
                              "Das Gerät wurde nicht gefunden.\nSoll stattdessen ein anderes "
                              "ausgewählt werden?");
    return app.exec();
}
