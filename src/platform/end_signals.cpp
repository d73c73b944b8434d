#include <quorvantix/platform/end_signals.h>

#include <cerrno>
#include <cstdio>

namespace qx {

namespace {

// Touched by the handler: plain data only.
volatile std::sig_atomic_t g_pending = 0;
std::array<struct sigaction, 3> g_before{};
void (*volatile g_waker)() = nullptr;
constexpr std::array<int, 3> kEnding{SIGHUP, SIGINT, SIGTERM};

void OnEndSignal(int sig) {
  const int saved_errno = errno;
  if (g_pending == 0) {
    g_pending = sig;
    if (void (*wake)() = g_waker) wake();
    errno = saved_errno;
    return;  // the wait the program is in returns interrupted, and the loop ends the run
  }
  // Asked again: the ending is not waited for.
  for (std::size_t i = 0; i < kEnding.size(); ++i) {
    if (kEnding[i] != sig) continue;
    const struct sigaction& before = g_before[i];
    if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler != SIG_IGN &&
        before.sa_handler != SIG_DFL && before.sa_handler != OnEndSignal) {
      before.sa_handler(sig);
    }
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  errno = saved_errno;
}

}  // namespace

EndSignals::EndSignals() {
  static_assert(kSignals == kEnding);
  g_pending = 0;
  struct sigaction sa {};
  sa.sa_handler = OnEndSignal;
  sigemptyset(&sa.sa_mask);
  // Not restarted: the wait the program sleeps in returns, so that the run ends at once.
  sa.sa_flags = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], nullptr, &old_[i]);
    g_before[i] = old_[i];
    sigaction(kSignals[i], &sa, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old_pipe_);
}

EndSignals::~EndSignals() {
  // Only where the handler is still this one's: a front end that took the signal over since
  // has put back what it found.
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction now {};
    sigaction(kSignals[i], nullptr, &now);
    if ((now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == OnEndSignal) {
      sigaction(kSignals[i], &old_[i], nullptr);
    }
  }
  sigaction(SIGPIPE, &old_pipe_, nullptr);
}

void EndSignals::SetWaker(void (*wake)()) {
  g_waker = wake;
}

int EndSignals::Pending() {
  return g_pending;
}

void EndSignals::DieByPending() {
  const int sig = g_pending;
  if (sig == 0) return;
  std::fflush(nullptr);
  std::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(sig);
}

}  // namespace qx
