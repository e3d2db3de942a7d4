/* The time from a note-on on orvklang's MIDI input to its sound on orvklang's audio output, for
 * bench/bench_synth_realtime.sh: a JACK client that sends a note at a given offset within the
 * period and listens to the module's left output, both wired by it. The graph then runs the
 * module's audio client, this client, the module's MIDI client in that order within a cycle, so
 * the count is exact: a latency is the first frame heard minus the frame the note was sent at.
 *
 *   note_latency_probe OFFSET NOTES   prints each latency, then the median in frames and ms */
#include <jack/jack.h>
#include <jack/midiport.h>

#include <math.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static jack_client_t* client;
static jack_port_t* out;
static jack_port_t* in;
static jack_nframes_t offset;
static int wanted;
static long latencies[1000];
static atomic_int measured;
static int quiet;   /* cycles of silence heard in a row */
static int sounding; /* a note was sent and is awaited */
static int waited;
static jack_nframes_t sentAt;

static const float threshold = 1e-3f;
static const int quietBefore = 40; /* cycles of silence before the next note */

static int process(jack_nframes_t frames, void* arg) {
    (void)arg;
    const jack_nframes_t start = jack_last_frame_time(client);
    void* midi = jack_port_get_buffer(out, frames);
    const float* audio = jack_port_get_buffer(in, frames);
    jack_midi_clear_buffer(midi);
    if (atomic_load(&measured) >= wanted) return 0;
    jack_nframes_t first = frames;
    for (jack_nframes_t i = 0; i < frames; ++i)
        if (fabsf(audio[i]) > threshold) {
            first = i;
            break;
        }
    if (sounding) {
        if (first < frames) {
            latencies[atomic_load(&measured)] = (long)(start + first - sentAt);
            atomic_fetch_add(&measured, 1);
            sounding = 0;
            quiet = 0;
            /* Note off and all sound off: the next note starts from silence. */
            const unsigned char off[] = {0x80, 60, 0}, hush[] = {0xB0, 120, 0};
            jack_midi_event_write(midi, 0, off, sizeof off);
            jack_midi_event_write(midi, 0, hush, sizeof hush);
        } else if (++waited > 2000) {
            sounding = 0; /* lost: sent again */
        }
        return 0;
    }
    quiet = first < frames ? 0 : quiet + 1;
    if (quiet >= quietBefore && offset < frames) {
        const unsigned char on[] = {0x90, 60, 110};
        jack_midi_event_write(midi, offset, on, sizeof on);
        sentAt = start + offset;
        sounding = 1;
        waited = 0;
    }
    return 0;
}

static int byValue(const void* a, const void* b) {
    const long x = *(const long*)a, y = *(const long*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    offset = (jack_nframes_t)strtoul(argv[1], NULL, 10);
    wanted = atoi(argv[2]);
    if (wanted < 1 || wanted > 1000) return 2;
    client = jack_client_open("latency-probe", JackNoStartServer, NULL);
    if (!client) return 1;
    out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    in = jack_port_register(client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client, process, NULL);
    if (!out || !in || jack_activate(client) != 0) return 1;
    if (jack_connect(client, "orvklang-audio:left", jack_port_name(in)) != 0 ||
        jack_connect(client, jack_port_name(out), "orvklang:midi_in") != 0)
        return 1;
    const struct timespec tick = {0, 10 * 1000 * 1000};
    for (int i = 0; i < 12000 && atomic_load(&measured) < wanted; ++i)
        nanosleep(&tick, NULL);
    const int n = atomic_load(&measured);
    const double rate = jack_get_sample_rate(client);
    jack_client_close(client);
    if (n < wanted) return 1;
    for (int i = 0; i < n; ++i)
        printf("%ld ", latencies[i]);
    qsort(latencies, (size_t)n, sizeof latencies[0], byValue);
    printf("\nmedian %ld frames, %.2f ms\n", latencies[n / 2], latencies[n / 2] * 1000.0 / rate);
    return 0;
}
