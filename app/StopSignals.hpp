#pragma once
// The signals that ask a run to stop (SIGINT, SIGTERM, SIGHUP): the handler only notes the signal,
// the host's frame loop sees it and ends the run as a closed window would (its temporary folder
// removed, the trace flushed), and the program then dies of the same signal, so whoever sent it
// sees the usual status. A second one of the same signal kills at once. A signal the run was
// started with ignored (nohup) stays ignored.

namespace host {

class StopSignals {
  public:
    // Installs the handler; call before the run makes anything it must clean up.
    static void install();
    // The signal received, or 0.
    static int received();
    // Dies of the signal received, with its default action; returns when there was none.
    static void raiseReceived();
};

}  // namespace host
