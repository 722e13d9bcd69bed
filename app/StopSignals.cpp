#include "app/StopSignals.hpp"

#include <csignal>
#include <signal.h>

namespace host {
namespace {

volatile std::sig_atomic_t receivedSignal = 0;

void noteSignal(int signal) { receivedSignal = signal; }

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void StopSignals::install()
{
    for (const int signal : kStopSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = noteSignal;
        ::sigemptyset(&action.sa_mask);
        // Restarted system calls keep stdio and the trace from failing on EINTR; the handler goes
        // back to the default after one signal, so a second one is not held up by the clean-up.
        action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
        ::sigaction(signal, &action, nullptr);
    }
}

int StopSignals::received() { return receivedSignal; }

void StopSignals::raiseReceived()
{
    const int signal = receivedSignal;
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace host
