/* Preloaded into both programs for the action measures: the wall clock stands still at
 * BENCH_FROZEN_TIME (seconds since the epoch), so the clock's cells never mix into the bytes
 * or instructions of an action. Other clocks run as usual. */
#define _GNU_SOURCE 1
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

static time_t frozen(void) {
    const char* s = getenv("BENCH_FROZEN_TIME");
    return s ? (time_t)atoll(s) : 0;
}

time_t time(time_t* t) {
    time_t now = frozen();
    if (t) *t = now;
    return now;
}

int gettimeofday(struct timeval* tv, void* tz) {
    (void)tz;
    tv->tv_sec = frozen();
    tv->tv_usec = 0;
    return 0;
}

int clock_gettime(clockid_t id, struct timespec* ts) {
    if (id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE) {
        ts->tv_sec = frozen();
        ts->tv_nsec = 0;
        return 0;
    }
    static int (*real)(clockid_t, struct timespec*);
    if (!real) real = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    return real(id, ts);
}
