/*
 * Runs the terminal in raw mode and hands its input, size and redraw requests to the caller. Open
 * saves the modes, installs the signal handlers and goes raw; Release undoes this, after which
 * Open may be called again. The handlers can't reach the object, so they share the static state
 * below with it, and g_active says whether there is a terminal to give back. A handler that wants
 * a redraw sets g_redraw and writes to a pipe, which ends the wait in Await.
 */
#include <quorvantix/frontends/terminal/tty_io.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace qx {

namespace {

// Everything the signal handlers touch: plain data, set before they are installed.
int g_fd = -1;
termios g_saved{};
termios g_raw{};
// Fixed arrays, so that a handler can write them without allocating; CopySequence cuts a sequence
// at 1024 bytes.
std::array<char, 1024> g_leave{};
std::size_t g_leave_len = 0;
std::array<char, 1024> g_enter{};
std::size_t g_enter_len = 0;
std::atomic<bool> g_active{false};
std::atomic<bool> g_redraw{false};
int g_pipe[2] = {-1, -1};

constexpr std::array<int, 9> kFatalSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                           SIGBUS,  SIGFPE, SIGILL, SIGABRT};
// Held by the index of kFatalSignals, which Release uses to put each one back.
std::array<struct sigaction, kFatalSignals.size()> g_old_fatal{};
struct sigaction g_old_winch {
}, g_old_tstp{}, g_old_cont{};
std::terminate_handler g_old_terminate = nullptr;
bool g_atexit_registered = false;

void WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// The pipe does not block. When it is full the byte is dropped, which loses nothing: the pipe is
// already readable and will wake Await.
void Wake() {
  const char c = 1;
  [[maybe_unused]] const ssize_t w = ::write(g_pipe[1], &c, 1);
}

// Safe in a signal handler: write(2) and tcsetattr only.
void LeaveTerminal() {
  // A normal end, exit(), a signal and std::terminate can all arrive here, some one after another;
  // the exchange lets just the first write the sequence and restore the modes.
  if (!g_active.exchange(false)) return;
  WriteAll(g_fd, g_leave.data(), g_leave_len);
  tcsetattr(g_fd, TCSAFLUSH, &g_saved);
}

void OnFatalSignal(int sig) {
  const int saved_errno = errno;
  LeaveTerminal();
  // Without the default action the raise below would run this handler again instead of ending the
  // process.
  std::signal(sig, SIG_DFL);
  errno = saved_errno;
  std::raise(sig);  // delivered as it would have been, once this handler returns
}

void OnWinch(int) {
  const int saved_errno = errno;
  g_redraw = true;
  Wake();
  errno = saved_errno;
}

void OnStop(int) {
  const int saved_errno = errno;
  // Read before LeaveTerminal clears it, to know afterwards whether there is a raw mode to go back
  // to.
  const bool was_active = g_active.load();
  LeaveTerminal();
  struct sigaction dfl {
  }, mine{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  // SIGTSTP is blocked while its own handler runs, so without this the raise would stay pending
  // and the process would not stop here.
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  std::raise(SIGTSTP);  // stops here until continued
  sigaction(SIGTSTP, &mine, nullptr);
  if (was_active) {
    tcsetattr(g_fd, TCSADRAIN, &g_raw);
    WriteAll(g_fd, g_enter.data(), g_enter_len);
    g_active = true;
  }
  g_redraw = true;
  Wake();
  errno = saved_errno;
}

void OnContinue(int) {
  // Continued after a stop we did not see (SIGSTOP): the shell may have set its own modes.
  const int saved_errno = errno;
  // During a stop made by OnStop g_active is false, so this leaves the modes to OnStop, which also
  // writes the enter sequence.
  if (g_active) tcsetattr(g_fd, TCSADRAIN, &g_raw);
  g_redraw = true;
  Wake();
  errno = saved_errno;
}

void OnTerminate() {
  // Comes first, so that whatever the earlier handler prints lands on the restored terminal.
  LeaveTerminal();
  if (g_old_terminate) g_old_terminate();
  std::abort();
}

void Install(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, old);
}

void CopySequence(std::string_view s, std::array<char, 1024>& buf, std::size_t& len) {
  len = std::min(s.size(), buf.size());
  std::memcpy(buf.data(), s.data(), len);
}

}  // namespace

std::unique_ptr<TtyIo> TtyIo::Open(std::string& error) {
  // The saved modes, buffers and handlers are one set for the process, so one TtyIo can be open at
  // a time. The failures below return before g_fd is set, and Open can then be tried again.
  if (g_fd >= 0) {
    error = "the terminal is already in use by this program";
    return nullptr;
  }
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open the terminal (/dev/tty): ") + std::strerror(errno);
    return nullptr;
  }
  if (tcgetattr(fd, &g_saved) != 0) {
    error = std::string("/dev/tty is not a terminal: ") + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  g_fd = fd;
  g_raw = g_saved;
  g_raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
  g_raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  g_raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  g_raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  g_raw.c_cflag |= CS8;
  g_raw.c_cc[VMIN] = 1;
  g_raw.c_cc[VTIME] = 0;
  // Until SetModeSequences is called, leaving the terminal restores the modes and writes nothing.
  g_leave_len = g_enter_len = 0;

  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    Install(kFatalSignals[i], OnFatalSignal, &g_old_fatal[i]);
  Install(SIGWINCH, OnWinch, &g_old_winch);
  Install(SIGTSTP, OnStop, &g_old_tstp);
  Install(SIGCONT, OnContinue, &g_old_cont);
  g_old_terminate = std::set_terminate(OnTerminate);
  // atexit has no way to unregister, so a later Open must not add a second call; with no terminal
  // active the call does nothing.
  if (!g_atexit_registered) {
    std::atexit(LeaveTerminal);
    g_atexit_registered = true;
  }
  tcsetattr(fd, TCSADRAIN, &g_raw);
  g_active = true;
  return std::unique_ptr<TtyIo>(new TtyIo(fd));
}

TtyIo::~TtyIo() {
  // Release restores the modes but does not write the leave sequence, so this has to run before
  // it.
  LeaveTerminal();
  Release();
}

// Only stores the sequences for the handlers and the way out; nothing is written to the terminal
// here.
void TtyIo::SetModeSequences(std::string_view enter, std::string_view leave) {
  // The handlers must not see a half-copied buffer.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  CopySequence(enter, g_enter, g_enter_len);
  CopySequence(leave, g_leave, g_leave_len);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void TtyIo::Write(std::string_view bytes) {
  if (hung_up_) return;
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    const ssize_t w = ::write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      hung_up_ = errno == EIO;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Returns whether a redraw is due, not whether input came. A negative timeout waits without limit
// and 0 just looks; 1,500,000 becomes 1 s and 500,000,000 ns.
bool TtyIo::Await(std::string& input, Micros timeout) {
  pollfd fds[2] = {{fd_, POLLIN, 0}, {g_pipe[0], POLLIN, 0}};
  timespec ts{};
  if (timeout >= 0) {
    ts.tv_sec = static_cast<time_t>(timeout / 1'000'000);
    ts.tv_nsec = static_cast<long>(timeout % 1'000'000) * 1000;
  }
  // A terminal that hung up polls as ready for ever: without its descriptor the wait is only
  // for the signals' wake-ups.
  const int n =
      ::ppoll(hung_up_ ? fds + 1 : fds, hung_up_ ? 1 : 2, timeout >= 0 ? &ts : nullptr, nullptr);
  // When the descriptor was left out of the wait, its revents is still 0, so these tests pass over
  // it.
  if (n > 0 && (fds[0].revents & POLLNVAL)) hung_up_ = true;
  if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    // In raw mode a read of a terminal returns at least one byte, or 0 when it has hung up.
    char buf[4096];
    const ssize_t r = ::read(fd_, buf, sizeof buf);
    if (r > 0) {
      input.append(buf, static_cast<std::size_t>(r));
    } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
      hung_up_ = true;
    }
  }
  if (n > 0 && (fds[1].revents & POLLIN)) {
    char buf[64];
    // Emptied fully, or the next wait would end at once; the loop ends because the read end does
    // not block.
    while (::read(g_pipe[0], buf, sizeof buf) > 0) {
    }
  }
  // Taken after the pipe is drained: a signal arriving later leaves its byte there and wakes the
  // next Await. The other way round, a wake-up could be swallowed with its redraw still
  // unreported.
  return g_redraw.exchange(false);
}

TermSize TtyIo::Size() {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    return {ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
  }
  return {80, 24};
}

Micros TtyIo::Now() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TtyIo::Release() {
  if (fd_ < 0) return;
  if (g_active.exchange(false)) tcsetattr(fd_, TCSAFLUSH, &g_saved);
  // The handlers go before the pipe is closed, or a late signal would write to a closed
  // descriptor.
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    sigaction(kFatalSignals[i], &g_old_fatal[i], nullptr);
  sigaction(SIGWINCH, &g_old_winch, nullptr);
  sigaction(SIGTSTP, &g_old_tstp, nullptr);
  sigaction(SIGCONT, &g_old_cont, nullptr);
  std::set_terminate(g_old_terminate);
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
  ::close(fd_);
  fd_ = -1;
  g_fd = -1;
}

}  // namespace qx
