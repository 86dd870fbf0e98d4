/*
 * Keeps one child process running with two links to it, and turns what happens there into answers
 * for the loop that owns it. StartIfDue makes both links and hands their far ends to the child;
 * Pass writes to the first, Listen reads both, and Answer replies on the second. A passed press
 * sets a deadline, which an ask for the password clears and TakeUnanswered reports once.
 * CloseLinks drops the descriptors, the open ask and the deadline together, so nothing of one
 * child is held against the next.
 */
#include "platform/locker/locked_saver.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace locker {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kEndPatience{2000};  // after a yes, for it to end by itself
constexpr milliseconds kStopPatience{500};

// 44040199 becomes 0x2a00007. The longest 64-bit value takes 18 characters and the ending null, so
// 24 are enough.
std::string Hex(unsigned long value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", value);
  return text;
}

// A hang-up counts as readable too, since poll then also returns 1; a timeout (0) and a failed
// poll (-1) both count as not readable.
bool Readable(int fd, milliseconds patience) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, int(patience.count())) == 1;
}

using Result = Received::Result;

// Records heard a turn on each link: one that floods must not keep the
// locker's loop from its other work.
constexpr int kMessagesATurn = 64;

// The records that wait, until none does, the peer is gone or the turn's
// share is heard.
template <typename Take>
void Drain(int fd, Take take) {
  Received received;
  // Records of another result than kMessage use up the share as well, so a stream of unusable ones
  // ends the turn after 64 too.
  for (int heard = 0; heard < kMessagesATurn; ++heard) {
    received = ReceiveLinkMessage(fd);
    if (received.result == Result::kNothingWaits || received.result == Result::kClosed) return;
    if (received.result == Result::kMessage) take(received.message);
  }
}

bool AsksForAnAnswer(const LinkMessage& message) {
  return (message.kind == LinkKind::kKey || message.kind == LinkKind::kButton) && message.down;
}

}  // namespace

LockedSaver::LockedSaver(std::string program, std::vector<std::string> options)
    : program_(std::move(program)), options_(std::move(options)) {}

LockedSaver::~LockedSaver() { CloseLinks(); }

bool LockedSaver::StartIfDue(::Window cover) {
  // An empty optional is unequal to zero, so once no further start is to come this returns false,
  // just as it does during a pause.
  if (running() || child_.UntilNextStart() != milliseconds(0)) return false;
  int input[2], verify[2];
  if (!MakeLink(input)) return false;
  if (!MakeLink(verify)) {
    // The first pair is not in the members yet, so CloseLinks would not reach it.
    close(input[0]);
    close(input[1]);
    return false;
  }
  std::vector<std::string> command{program_, "--x11"};
  command.insert(command.end(), options_.begin(), options_.end());
  command.insert(command.end(), {"--under-locker", Hex(cover), "/s"});
  bool started = child_.Start(command, {input[1], verify[1]});
  // Kept before the calls to close, which may overwrite errno.
  int error = errno;
  // If the locker held on to the child's ends, its own ends would not read as closed when the
  // child is gone.
  close(input[1]);
  close(verify[1]);
  input_ = input[0];
  verify_ = verify[0];
  if (started) return true;
  CloseLinks();
  SayHowItGoesOn("the saver " + program_ + " cannot be started (" + std::strerror(error) + ")");
  return false;
}

std::optional<std::chrono::steady_clock::time_point> LockedSaver::NextStart() const {
  std::optional<milliseconds> left = child_.UntilNextStart();
  if (!left) return std::nullopt;
  return std::chrono::steady_clock::now() + *left;
}

std::vector<int> LockedSaver::fds() const {
  std::vector<int> fds;
  for (int fd : {child_.endFd(), input_, verify_})
    if (fd >= 0) fds.push_back(fd);
  return fds;
}

void LockedSaver::Pass(const LinkMessage& message) {
  if (input_ < 0) return;
  SendLinkMessage(input_, message);
  // Later presses do not push the deadline back: with presses at 0 s and 2 s the answer is still
  // due at 3 s. While an ask is open no deadline is set.
  if (AsksForAnAnswer(message) && !asked_ && !answerDue_)
    answerDue_ = std::chrono::steady_clock::now() + kAnswerPatience;
}

bool LockedSaver::TakeUnanswered(std::chrono::steady_clock::time_point now) {
  if (!answerDue_ || now < *answerDue_) return false;
  answerDue_.reset();
  return true;
}

// The saver may only name its window and ask to be let go.
LockedSaver::Heard LockedSaver::Listen() {
  Heard heard;
  if (input_ >= 0)
    Drain(input_, [&](const LinkMessage& message) {
      if (message.kind == LinkKind::kWindow) heard.window = message.code;
    });
  if (verify_ >= 0)
    Drain(verify_, [&](const LinkMessage& message) {
      if (message.kind != LinkKind::kVerify) return;
      heard.asksToClose = asked_ = true;
      answerDue_.reset();
    });
  return heard;
}

void LockedSaver::Answer(bool yes) {
  // Without an open ask nothing is sent, as when the prompt came up by itself; a yes then is not
  // remembered either, and End does not wait for it.
  if (asked_ && verify_ >= 0) SendLinkMessage(verify_, {LinkKind::kAnswer, std::uint8_t(yes), 0, 0, 0});
  toldYes_ = asked_ && yes;
  asked_ = false;
}

bool LockedSaver::CollectIfEnded() {
  if (!running() || !Readable(child_.endFd(), milliseconds(0))) return false;
  std::optional<emu::ChildEnd> end = child_.Reap();
  if (!end) return false;
  CloseLinks();
  SayHowItGoesOn("the saver " + end->Describe());
  return true;
}

void LockedSaver::Stop() {
  child_.Stop(kStopPatience);
  CloseLinks();
}

void LockedSaver::End() {
  // Whether the wait succeeds does not matter: Stop follows either way and closes the links.
  if (toldYes_ && running()) Readable(child_.endFd(), kEndPatience);
  Stop();
}

void LockedSaver::CloseLinks() {
  for (int* fd : {&input_, &verify_}) {
    // The -1 set below lets this run again, from Stop and then the destructor, without closing a
    // descriptor twice.
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  asked_ = false;
  answerDue_.reset();
}

void LockedSaver::SayHowItGoesOn(const std::string& what) {
  if (child_.gaveUp()) {
    std::fprintf(
        stderr,
        "quellix: %s, %d times in a row: it is not started again; the screen stays locked, black, and a "
        "key or a click brings the password prompt\n",
        what.c_str(), child_.failuresInARow());
    return;
  }
  double pause = double(child_.UntilNextStart().value_or(milliseconds(0)).count()) / 1000;
  std::fprintf(stderr, "quellix: %s: the screen stays locked, and the saver starts again in %.1f s\n",
               what.c_str(), pause);
}

}  // namespace locker
