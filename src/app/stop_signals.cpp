#include "stop_signals.h"

#include <SDL_hints.h>

#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t gStopSignal = 0;

void askToStop(int signal) {
    gStopSignal = signal;
}
}  // namespace

void installStopSignals() {
    // SDL would turn SIGINT and SIGTERM into a quit event that a headless run never polls.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction stop {};
    stop.sa_handler = askToStop;
    sigemptyset(&stop.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &stop, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

int stopSignal() {
    return gStopSignal;
}

const char* signalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}
