/* A plain JACK program that sends one message to a port, for bench/jack_costs.sh: open a
 * client, register a MIDI output, activate, wire it to the port, hand the message to the next
 * cycle, wait for its cable time and the pause after System Exclusive, close. What any sender
 * of its own port pays the server beyond a listing: a cycle for the activation, one for the
 * deactivation and one for the close.
 *
 *   jack_plain_sender PORT PAUSE_MS HEX... */
#include <jack/jack.h>
#include <jack/midiport.h>

#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static jack_port_t* out;
static unsigned char message[256];
static size_t length;
static atomic_int state; /* 0 waiting, 1 to send, 2 sent */

static int process(jack_nframes_t frames, void* arg) {
    (void)arg;
    void* buffer = jack_port_get_buffer(out, frames);
    jack_midi_clear_buffer(buffer);
    if (atomic_load(&state) == 1) {
        jack_midi_event_write(buffer, 0, message, length);
        atomic_store(&state, 2);
    }
    return 0;
}

static void sleepMs(double ms) {
    struct timespec t = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
    nanosleep(&t, NULL);
}

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    for (int i = 3; i < argc && length < sizeof message; ++i)
        message[length++] = (unsigned char)strtoul(argv[i], NULL, 16);
    jack_client_t* client = jack_client_open("plain", JackNoStartServer, NULL);
    if (!client) return 1;
    out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(client, process, NULL);
    if (!out || jack_activate(client) != 0 || jack_connect(client, jack_port_name(out), argv[1]))
        return 1;
    atomic_store(&state, 1);
    while (atomic_load(&state) != 2)
        sleepMs(1);
    sleepMs(length * 1000.0 / 3125 + atof(argv[2]));
    jack_client_close(client);
    return 0;
}
