// The signals that ask a run to end — SIGHUP (the terminal went away), SIGINT and SIGTERM — taken
// as a request instead of a sudden death: the first one is noted, and the run ends at its next
// wait as after any ending of its own, its exit procedures run and its recordings finished, so
// that every file it writes is whole. A second one of the same kind while the first is being
// served is not waited for: the action there was before takes it (for the terminal, giving the
// terminal back and dying by the signal). SIGPIPE is ignored meanwhile, so that an output whose
// reader went away fails as a write and is reported, instead of ending the run unseen.
#pragma once

#include <array>
#include <csignal>

namespace qx {

class EndSignals {
 public:
  // Installs the handlers; the actions found are restored when this goes.
  EndSignals();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The signal that asked the run to end, or 0.
  static int Pending();
  // A front end that sleeps in a wait of its own gives the handler a way to wake it (safe in a
  // signal handler), so that a signal that comes just before it sleeps is not missed; nullptr
  // takes it back.
  static void SetWaker(void (*wake)());
  // The exit code of a run ended by `signal`, as a shell reports it.
  static int ExitCode(int signal) { return 128 + signal; }
  // After the run: ends the process by the signal that ended the run (when one did), as the
  // signal itself would have, once what is buffered is written.
  static void DieByPending();

 private:
  static constexpr std::array<int, 3> kSignals{SIGHUP, SIGINT, SIGTERM};
  std::array<struct sigaction, kSignals.size()> old_{};
  struct sigaction old_pipe_ {};
};

}  // namespace qx
