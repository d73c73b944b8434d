/*
 * Holds the latest unsaved text where signal handlers can reach it and writes it to disk when a
 * timer fires, a signal ends the program or the keeper goes. RecoveryKeeper's methods fill the
 * globals below, and OnAlarm and OnEnding read them. Guarded blocks the handled signals around
 * such changes, so a handler meets the old state or the new one, not a mixture. The text must be
 * handed over by Update before a write does anything; Clear and the destructor take it away again.
 */
#include "recovery.h"

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "save_file.h"

namespace paint {

namespace {

// Everything the handlers touch: plain data, changed only with their signals blocked.
constexpr std::array<int, 4> kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::size_t kPathBytes = 4096, kWordsBytes = 8192;
constexpr int kCopyAfterSeconds = 2;

// Fixed arrays, because a handler may interrupt an allocation and so cannot build paths or
// messages itself.
std::array<char, kPathBytes> g_copy{}, g_temp{};
std::array<char, kWordsBytes> g_words{}, g_fail_words{};
std::size_t g_words_len = 0, g_fail_words_len = 0;
// Points into the keeper's text_, so it must change together with that string and be null before
// the string goes.
const char* g_text = nullptr;  // the unsaved source; null when nothing is unsaved
std::size_t g_text_len = 0;
volatile std::sig_atomic_t g_timer_armed = 0;
volatile std::sig_atomic_t g_copy_written = 0;  // a copy of ours is on disk
volatile std::sig_atomic_t g_written_ok = 0;    // the last write succeeded
volatile std::sig_atomic_t g_last_error = 0;    // or why it did not
std::array<struct sigaction, kEndingSignals.size()> g_old_ending{};
std::array<bool, kEndingSignals.size()> g_installed{};
struct sigaction g_old_alarm {};

void CopyInto(std::array<char, kPathBytes>& to, const std::string& from) {
  const std::size_t n = std::min(from.size(), to.size() - 1);
  std::memcpy(to.data(), from.data(), n);
  to[n] = '\0';
}

// Safe in a signal handler.
void WriteCopy() {
  // Leaves g_written_ok and g_last_error from an earlier write untouched, so callers note whether
  // anything was unsaved before they trust them.
  if (g_text == nullptr) return;
  const int error = WriteFileAtomicallyRaw(g_copy.data(), g_temp.data(), g_text, g_text_len, 0600);
  g_written_ok = error == 0 ? 1 : 0;
  g_last_error = error;
  if (error == 0) g_copy_written = 1;
}

void Say(const char* text, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(STDERR_FILENO, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Puts errno back, since the interrupted code may be about to read its own.
void OnAlarm(int) {
  const int saved_errno = errno;
  g_timer_armed = 0;
  WriteCopy();
  errno = saved_errno;
}

// Writes the copy before the earlier handler runs, as that one may not return. The message comes
// last, after the terminal has its modes back. With a default action the raised signal stays
// blocked until this handler returns, so the message still gets out.
void OnEnding(int sig, siginfo_t* info, void* context) {
  const bool unsaved = g_text != nullptr;
  WriteCopy();
  // What was there before (the terminal giving back its modes) runs next; a handler that
  // raises the signal again leaves it pending until this one returns.
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] != sig) continue;
    const struct sigaction& old = g_old_ending[i];
    if ((old.sa_flags & SA_SIGINFO) != 0 && old.sa_sigaction != nullptr) {
      old.sa_sigaction(sig, info, context);
    } else if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN) {
      old.sa_handler(sig);
    } else {
      std::signal(sig, SIG_DFL);
      std::raise(sig);
    }
  }
  if (unsaved) {
    if (g_written_ok != 0) {
      Say(g_words.data(), g_words_len);
    } else {
      Say(g_fail_words.data(), g_fail_words_len);
      // strerror may allocate or translate, which a handler must not do; this call returns a fixed
      // string, or null for an unknown number.
      const char* reason = strerrordesc_np(g_last_error);
      if (reason != nullptr) Say(reason, std::strlen(reason));
      Say("\n", 1);
    }
  }
}

// Serves both as the handlers' mask and as Guarded's, so while one handler runs the other signals
// wait.
sigset_t Blocked() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kEndingSignals) sigaddset(&set, s);
  sigaddset(&set, SIGALRM);
  return set;
}

// Runs `change` with the handlers kept out.
template <typename F>
void Guarded(F change) {
  const sigset_t set = Blocked();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &set, &old);
  change();
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void Disarm() {
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  g_timer_armed = 0;
}

std::string Words(const std::filesystem::path& copy, const std::string& shown) {
  return "quorvantix-paint: the unsaved changes to " + shown + " are kept in " + copy.string() +
         " (opening " + shown + " again offers them)\n";
}

// The start of the words when the copy cannot be written; the system's reason follows.
std::string FailWords(const std::filesystem::path& copy, const std::string& shown) {
  return "quorvantix-paint: the unsaved changes to " + shown + " could not be kept in " +
         copy.string() + ": ";
}

}  // namespace

// For example, "art/logo.win" gives "art/.logo.win.recover".
std::filesystem::path RecoveryPath(const std::filesystem::path& file) {
  if (file.empty()) return ".untitled.win.recover";
  return file.parent_path() / ("." + file.filename().string() + ".recover");
}

RecoveryKeeper::RecoveryKeeper(const std::filesystem::path& copy, const std::string& shown) {
  // Paths and messages must be in place before the first handler is installed.
  Retarget(copy, shown);
  g_copy_written = 0;
  struct sigaction sa {};
  sa.sa_sigaction = OnEnding;
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sa.sa_mask = Blocked();
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    // Only reads the old action, so OnEnding finds it stored from the moment it is installed.
    sigaction(kEndingSignals[i], nullptr, &g_old_ending[i]);
    // A signal the program was started to ignore (nohup) stays ignored.
    g_installed[i] = g_old_ending[i].sa_handler != SIG_IGN;
    if (g_installed[i]) sigaction(kEndingSignals[i], &sa, nullptr);
  }
  struct sigaction alarm {};
  alarm.sa_handler = OnAlarm;
  alarm.sa_flags = SA_RESTART;
  alarm.sa_mask = Blocked();
  sigaction(SIGALRM, &alarm, &g_old_alarm);
}

RecoveryKeeper::~RecoveryKeeper() {
  const std::string words = WriteNow();
  if (!words.empty()) Say(words.data(), words.size());
  Guarded([] {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      if (g_installed[i]) sigaction(kEndingSignals[i], &g_old_ending[i], nullptr);
    }
    sigaction(SIGALRM, &g_old_alarm, nullptr);
    // Must come before text_ is destroyed, which happens right after this body.
    g_text = nullptr;
  });
}

// The first change starts the timer and later ones only replace the text: with changes at 0, 1 and
// 1.5 seconds, one write at 2 seconds holds the last.
void RecoveryKeeper::Update(std::string text) {
  Guarded([&] {
    text_ = std::move(text);
    g_text = text_.data();
    g_text_len = text_.size();
  });
  if (g_timer_armed == 0) {
    // Set before the timer starts; set afterwards, it could overwrite the handler's reset and no
    // timer would be started again.
    g_timer_armed = 1;
    itimerval once{};
    once.it_value.tv_sec = kCopyAfterSeconds;
    // A system without timers (a browser's) has the copy written at once, at every change.
    if (setitimer(ITIMER_REAL, &once, nullptr) != 0) {
      Guarded([] {
        g_timer_armed = 0;
        WriteCopy();
      });
    }
  }
}

void RecoveryKeeper::Clear() {
  Guarded([&] {
    Disarm();
    // An alarm already pending when the timer is stopped still runs OnAlarm, which then finds no
    // text and writes nothing.
    g_text = nullptr;
    text_.clear();
    // A copy left by an earlier run stays unless Adopt has claimed it or a write has replaced it.
    if (g_copy_written != 0) ::unlink(g_copy.data());
    g_copy_written = 0;
  });
}

void RecoveryKeeper::Adopt() {
  Guarded([] { g_copy_written = 1; });
}

void RecoveryKeeper::Retarget(const std::filesystem::path& copy, const std::string& shown) {
  Guarded([&] {
    // Has to happen while g_copy still holds the old path.
    if (g_copy_written != 0) ::unlink(g_copy.data());
    g_copy_written = 0;
    CopyInto(g_copy, copy.string());
    CopyInto(g_temp, copy.string() + ".tmp");
    const std::string words = Words(copy, shown);
    g_words_len = std::min(words.size(), g_words.size());
    std::memcpy(g_words.data(), words.data(), g_words_len);
    const std::string fail = FailWords(copy, shown);
    g_fail_words_len = std::min(fail.size(), g_fail_words.size());
    std::memcpy(g_fail_words.data(), fail.data(), g_fail_words_len);
  });
}

std::string RecoveryKeeper::WriteNow() {
  bool unsaved = false;
  Guarded([&] {
    Disarm();
    // Read in the same guarded step as the write, so the answer matches what was written.
    unsaved = g_text != nullptr;
    WriteCopy();
  });
  if (!unsaved) return {};
  if (g_written_ok == 0) {
    return std::string(g_fail_words.data(), g_fail_words_len) + std::strerror(g_last_error) + "\n";
  }
  return std::string(g_words.data(), g_words_len);
}

}  // namespace paint
