// The baseline of the start-up figures: a bare Qt program showing one main window with a list.
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Qt");
    window.setCentralWidget(new QListWidget);
    window.resize(501, 300);
    window.show();
    return app.exec();
}
