// The baseline of the JACK figures: a bare Qt window that draws what the editor's window draws,
// labelled grey faces in a row and a column and an empty white list, with no MIDI at all; or,
// given --jack PORT, one that also opens a JACK MIDI output wired to PORT once it is shown, the
// least a window that plays on a JACK port does at its start.
#include <QApplication>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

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

jack_port_t* out = nullptr;
int stopPipe[2] = {-1, -1}; // SIGTERM ends the loop, so that the client closes itself

void onTerm(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopPipe[1], &byte, 1);
}

int process(jack_nframes_t frames, void*) {
    jack_midi_clear_buffer(jack_port_get_buffer(out, frames));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Face window;
    window.setWindowTitle("Qt");
    window.resize(501, 285);
    window.show();
    const char* peer = argc == 3 && std::strcmp(argv[1], "--jack") == 0 ? argv[2] : nullptr;
    jack_client_t* client = nullptr;
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, stopPipe);
    QSocketNotifier stop(stopPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &app, &QApplication::quit);
    std::signal(SIGTERM, onTerm);
    if (peer) {
        QTimer::singleShot(0, [&] {
            client = jack_client_open("bare", JackNoStartServer, nullptr);
            if (!client) return;
            out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
            jack_set_process_callback(client, process, nullptr);
            if (out && jack_activate(client) == 0) jack_connect(client, jack_port_name(out), peer);
        });
    }
    const int result = app.exec();
    if (client) jack_client_close(client);
    return result;
}
