// The baseline of the JACK figures: a bare Qt window that draws what the editor's window draws,
// labelled grey faces in a row and a column and an empty white list, with no MIDI at all.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

const char* const labels[] = {"Kanal",  "Schlagzeug", "Kanäle",      "Stimmen", "Hall",
                              "Chorus", "Ändern",     "MIDI Senden", "Löschen", "MIDI Alles senden",
                              "Öffnen", "Speichern",  "Neu",         "Ende",    "Midi Set-Up",
                              "Info",   "Keyboard",   "Größe ändern"};

class Face final : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(192, 192, 192));
        p.fillRect(17, 49, 314, 218, Qt::white);
        p.setFont(QFont("Arial", 8));
        for (int i = 0; i < 18; ++i) {
            const QRect face = i < 6 ? QRect(i * 83, 0, 82, 30)
                                     : QRect(349 + (i % 2) * 67, 41 + (i - 6) / 2 * 35, 65, 30);
            p.fillRect(face, QColor(192, 192, 192));
            p.setPen(Qt::black);
            p.drawRect(face.adjusted(0, 0, -1, -1));
            p.drawText(face, Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(labels[i]));
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Face window;
    window.setWindowTitle("Qt");
    window.resize(501, 285);
    window.show();
    return app.exec();
}
