/* Times one start of a program, for bench/startup.sh.
 *
 *   startup_probe run CMD [ARG...]     wall time of the whole process, in ms
 *   startup_probe window CMD [ARG...]  on an X display: ms until its first window is mapped, ms
 *                                      until it goes idle, and its resident memory (kB) 2 s after
 *                                      the window was mapped
 *
 * "Idle" is the last moment its threads used the processor before a quiet spell of 300 ms, read
 * from the scheduler's per-thread run times (nanoseconds), so no tool has to be asked. With
 * PROBE_IDLE_PERCENT=P the spell may use up to P % of one processor: a program with a JACK client
 * is woken every period for a few microseconds and would never be quiet otherwise. */
#define _GNU_SOURCE
#include <X11/Xlib.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The program's own output goes to /dev/null: only the probe's figures reach the caller. */
static pid_t start(char** argv) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int failed = posix_spawnp(&pid, argv[0], &quiet, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) {
        fprintf(stderr, "startup_probe: cannot start %s\n", argv[0]);
        exit(2);
    }
    return pid;
}

/* Processor time of all threads of a process so far, in ns. A thread that ends takes its time
 * out of the per-thread figures, so each thread's growth is added up as it is seen: the total
 * never goes back when a thread ends (what a thread ran since the last look before it ended is
 * lost, which is at most one look's worth). */
static unsigned long long runTime(pid_t pid) {
    static struct {
        long tid;
        unsigned long long ns;
    } seen[1024];
    static int seenCount = 0;
    static unsigned long long total = 0;
    static pid_t of = 0;
    if (of != pid) {
        of = pid;
        seenCount = 0;
        total = 0;
    }
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* d = opendir(path);
    if (!d) return total;
    for (struct dirent* e; (e = readdir(d));) {
        if (e->d_name[0] == '.') continue;
        char stat[300];
        snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", (int)pid, e->d_name);
        FILE* f = fopen(stat, "r");
        if (!f) continue;
        unsigned long long ns = 0;
        const int read = fscanf(f, "%llu", &ns);
        fclose(f);
        if (read != 1) continue;
        const long tid = strtol(e->d_name, NULL, 10);
        int i = 0;
        while (i < seenCount && seen[i].tid != tid)
            ++i;
        if (i == seenCount) {
            if (seenCount == (int)(sizeof seen / sizeof seen[0])) continue;
            seen[seenCount].tid = tid;
            seen[seenCount].ns = 0;
            ++seenCount;
        }
        if (ns > seen[i].ns) total += ns - seen[i].ns;
        seen[i].ns = ns;
    }
    closedir(d);
    return total;
}

static long residentKb(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long kb = -1;
    if (!f) return kb;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmRSS:", 6) == 0) kb = strtol(line + 6, NULL, 10);
    fclose(f);
    return kb;
}

static void sleepMs(double ms) {
    struct timespec t = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
    nanosleep(&t, NULL);
}

static int runOnce(char** argv) {
    const double t0 = nowMs();
    const pid_t pid = start(argv);
    int status;
    waitpid(pid, &status, 0);
    printf("%.3f\n", nowMs() - t0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

/* PROBE_STOP=TERM ends the program as the desktop does, so that a JACK client closes itself
 * (one killed can leave the server and its database in a bad state); it is killed only when it
 * is still there 5 s later. */
static void stop(pid_t pid) {
    const char* how = getenv("PROBE_STOP");
    if (how && strcmp(how, "TERM") == 0) {
        kill(pid, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid, NULL, WNOHANG) == pid) return;
            sleepMs(10);
        }
        fprintf(stderr, "startup_probe: %d did not end on SIGTERM\n", (int)pid);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

static int window(char** argv) {
    Display* x = XOpenDisplay(NULL);
    if (!x) {
        fprintf(stderr, "startup_probe: no X display\n");
        return 2;
    }
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    XSync(x, False);
    const double t0 = nowMs();
    const pid_t pid = start(argv);

    double mapped = -1;
    const int fd = ConnectionNumber(x);
    while (mapped < 0 && nowMs() - t0 < 20000) {
        while (XPending(x)) {
            XEvent e;
            XNextEvent(x, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect && mapped < 0) mapped = nowMs();
        }
        if (mapped >= 0) break;
        fd_set in;
        FD_ZERO(&in);
        FD_SET(fd, &in);
        struct timeval tv = {0, 200};
        select(fd + 1, &in, NULL, NULL, &tv);
    }

    /* Idle: the run time grows by no more than the allowance for 300 ms. */
    const char* percent = getenv("PROBE_IDLE_PERCENT");
    const double allowanceNs = (percent ? atof(percent) : 0) / 100 * 300 * 1e6;
    unsigned long long spellRan = runTime(pid);
    double spellStart = nowMs();
    while (nowMs() - spellStart < 300 && nowMs() - t0 < 20000) {
        sleepMs(0.25);
        const unsigned long long ran = runTime(pid);
        if ((double)(ran - spellRan) > allowanceNs) {
            spellRan = ran;
            spellStart = nowMs();
        }
    }
    const double idle = spellStart;

    if (mapped >= 0 && nowMs() < mapped + 2000) sleepMs(mapped + 2000 - nowMs());
    const long rss = residentKb(pid);
    stop(pid);
    XCloseDisplay(x);
    if (mapped < 0) {
        fprintf(stderr, "startup_probe: %s mapped no window\n", argv[0]);
        return 1;
    }
    printf("%.3f %.3f %ld\n", mapped - t0, idle - t0, rss);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: startup_probe run|window CMD [ARG...]\n");
        return 2;
    }
    if (strcmp(argv[1], "run") == 0) return runOnce(argv + 2);
    if (strcmp(argv[1], "window") == 0) return window(argv + 2);
    fprintf(stderr, "startup_probe: unknown mode %s\n", argv[1]);
    return 2;
}
