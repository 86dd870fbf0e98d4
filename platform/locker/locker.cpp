#include "platform/locker/locker.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "platform/emu/kernel/termination_signals.h"

namespace locker {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kReconnectPatience{5000};
constexpr milliseconds kReconnectRetry{20};
constexpr milliseconds kSaverEndPatience{2000};  // after a yes, for the saver to end on its own
constexpr milliseconds kSaverStopPatience{500};

// Through the server's keyboard map with the modifiers held, as a text field
// takes a key; with Control or Alt a key types nothing.
Prompt::Key KeyOf(XKeyEvent& event, char32_t* character) {
  char text[8];
  KeySym keysym = NoSymbol;
  XLookupString(&event, text, sizeof text, &keysym, nullptr);
  explicit_bzero(text, sizeof text);
  *character = 0;
  if (keysym == XK_Return || keysym == XK_KP_Enter) return Prompt::Key::kEnter;
  if (keysym == XK_Escape) return Prompt::Key::kEscape;
  if (keysym == XK_BackSpace) return Prompt::Key::kBackSpace;
  if (event.state & (ControlMask | Mod1Mask)) return Prompt::Key::kOther;
  *character = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
  return *character != 0 ? Prompt::Key::kCharacter : Prompt::Key::kOther;
}

std::string Hex(unsigned long value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", value);
  return text;
}

int MillisecondsUntil(std::optional<Clock::time_point> when) {
  if (!when) return -1;
  auto left = std::chrono::duration_cast<milliseconds>(*when - Clock::now()).count();
  return int(std::clamp<long long>(left + 1, 0, 60000));
}

bool Readable(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, 0) == 1;
}

}  // namespace

Locker::Locker(LockerOptions options) : options_(std::move(options)) {}

Locker::~Locker() {
  CloseLinks();
  for (int fd : wake_)
    if (fd >= 0) close(fd);
}

int Locker::Run() {
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) == 0) emu::DeferTermination(wake_[1]);
  if (!Connect()) return kNoDisplayExit;
  displayName_ = x_->name();
  MakeCover();
  while (!unlocked_ && emu::TakeTerminationRequest() == 0) {
    if (std::optional<int> failed = LockAgainIfBroken()) return *failed;
    HandleX();
    HandleLinks();
    HandleSaverEnd();
    StartSaverIfDue();
    cover_->TryGrabsIfDue();
    if (prompt_.shown()) HandlePrompt(prompt_.Tick(Clock::now()));
    DrawPrompt();
    XFlush(x_->display());
    if (!unlocked_) WaitForWork();
  }
  EndSaver();
  promptWindow_.reset();
  cover_.reset();
  x_.reset();
  emu::EndDeferral();
  return 0;
}

bool Locker::Connect() {
  std::string why;
  x_ = XConnection::Open(displayName_.empty() ? nullptr : displayName_.c_str(), &why);
  if (!x_ && displayName_.empty()) std::fprintf(stderr, "quellix: no display available: %s\n", why.c_str());
  return x_ != nullptr;
}

void Locker::MakeCover() {
  cover_ = std::make_unique<Cover>(x_->display());
  if (!prompt_.shown()) return;
  promptWindow_ = std::make_unique<PromptWindow>(x_->display(), cover_->window());
  cover_->AcceptOwnWindow(promptWindow_->window());
  drawn_.reset();
}

// The screen is open from the moment the connection or the cover is gone:
// a new cover comes first, then a new saver inside it (the old one's window
// went with the old cover).
std::optional<int> Locker::LockAgainIfBroken() {
  if (x_->lost()) {
    std::fputs(
        "quellix: the connection to the X server was lost (another client may have killed it): connecting "
        "again to lock the screen\n",
        stderr);
    promptWindow_.reset();
    cover_.reset();
    x_.reset();
    auto deadline = Clock::now() + kReconnectPatience;
    while (!Connect()) {
      if (Clock::now() > deadline) {
        std::fprintf(stderr, "quellix: the X server %s is gone\n", displayName_.c_str());
        return kDisplayGoneExit;
      }
      std::this_thread::sleep_for(kReconnectRetry);
    }
    std::fputs("quellix: connected again: the screen is covered and locked\n", stderr);
  } else if (cover_->gone()) {
    std::fputs("quellix: another client destroyed the lock's window: a new one covers the screen\n", stderr);
    promptWindow_.reset();
    cover_.reset();
  } else {
    return std::nullopt;
  }
  MakeCover();
  XFlush(x_->display());
  saver_.Stop(kSaverStopPatience);
  CloseLinks();
  return std::nullopt;
}

void Locker::HandleX() {
  ::Display* display = x_->display();
  while (!x_->lost() && !cover_->gone() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    HandleEvent(event);
    explicit_bzero(&event, sizeof event);  // no typed key stays on the stack
  }
}

void Locker::HandleEvent(XEvent& event) {
  Cover::Change change = cover_->Handle(event);
  if (promptWindow_ && change == Cover::Change::kRestacked) promptWindow_->Raise();
  if (promptWindow_ && change == Cover::Change::kResized) promptWindow_->Place();
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      HandleKey(event.xkey);
      return;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
      HandlePointer(event);
      return;
    case Expose:
      if (promptWindow_ && event.xexpose.window == promptWindow_->window()) drawn_.reset();
      return;
    case MappingNotify:
      XRefreshKeyboardMapping(&event.xmapping);
      return;
    default:
      return;
  }
}

// Another client may send us any event it likes (XSendEvent): only the
// server's own count.
bool Locker::Synthetic(const XEvent& event) {
  if (!event.xany.send_event) return false;
  if (!syntheticSaid_)
    std::fputs("quellix: input that another client sent to the lock is ignored\n", stderr);
  syntheticSaid_ = true;
  return true;
}

void Locker::HandleKey(XKeyEvent& event) {
  if (Synthetic(reinterpret_cast<XEvent&>(event))) return;
  if (prompt_.shown()) {
    if (event.type != KeyPress) return;
    char32_t character = 0;
    Prompt::Key key = KeyOf(event, &character);
    prompt_.KeyboardHeld(cover_->keyboardGrabbed());
    HandlePrompt(prompt_.Press(key, character, Clock::now()));
    explicit_bzero(&character, sizeof character);
  } else if (input_ >= 0) {
    ForwardToSaver({LinkKind::kKey, std::uint8_t(event.type == KeyPress), 0, event.keycode, event.state});
  } else if (event.type == KeyPress) {
    OpenPrompt();
  }
}

// While the prompt is up the saver sees no input at all.
void Locker::HandlePointer(const XEvent& event) {
  if (Synthetic(event) || prompt_.shown()) return;
  if (input_ < 0) {
    if (event.type == ButtonPress) OpenPrompt();
    return;
  }
  if (event.type == MotionNotify) {
    ForwardToSaver({LinkKind::kMotion, 0, 0, 0, 0});
  } else {
    ForwardToSaver({LinkKind::kButton, std::uint8_t(event.type == ButtonPress), 0, event.xbutton.button, 0});
  }
}

void Locker::ForwardToSaver(const LinkMessage& message) { SendLinkMessage(input_, message); }

// The saver may say only which window is its own and ask to be let go.
void Locker::HandleLinks() {
  for (Received received = {Received::Result::kDropped, {}};
       input_ >= 0 && received.result != Received::Result::kNothingWaits &&
       received.result != Received::Result::kClosed;) {
    received = ReceiveLinkMessage(input_);
    if (received.result == Received::Result::kMessage && received.message.kind == LinkKind::kWindow)
      cover_->AcceptSaverWindow(received.message.code);
  }
  for (Received received = {Received::Result::kDropped, {}};
       verify_ >= 0 && received.result != Received::Result::kNothingWaits &&
       received.result != Received::Result::kClosed;) {
    received = ReceiveLinkMessage(verify_);
    if (received.result != Received::Result::kMessage || received.message.kind != LinkKind::kVerify) continue;
    verifyAsked_ = true;
    if (!prompt_.shown()) OpenPrompt();
  }
}

void Locker::HandleSaverEnd() {
  if (!saver_.running() || !Readable(saver_.endFd())) return;
  std::optional<ChildEnd> end = saver_.Reap();
  if (!end) return;
  CloseLinks();
  cover_->AcceptSaverWindow(0);
  SayHowItGoesOn("the saver " + end->Describe());
}

void Locker::SayHowItGoesOn(const std::string& what) {
  if (saver_.gaveUp()) {
    std::fprintf(stderr,
                 "quellix: %s, %d times in a row: it is not started again; the screen stays locked, black, and a "
                 "key or a click brings the password prompt\n",
                 what.c_str(), saver_.failuresInARow());
    return;
  }
  double pause = double(saver_.UntilNextStart().value_or(milliseconds(0)).count()) / 1000;
  std::fprintf(stderr, "quellix: %s: the screen stays locked, and the saver starts again in %.1f s\n",
               what.c_str(), pause);
}

void Locker::StartSaverIfDue() {
  if (!saver_.running() && saver_.UntilNextStart() == milliseconds(0)) StartSaver();
}

void Locker::StartSaver() {
  int input[2], verify[2];
  if (!MakeLink(input)) return;
  if (!MakeLink(verify)) {
    close(input[0]);
    close(input[1]);
    return;
  }
  std::vector<std::string> command{options_.saver, "--x11"};
  command.insert(command.end(), options_.saverOptions.begin(), options_.saverOptions.end());
  command.insert(command.end(), {"--under-locker", Hex(cover_->window()), "/s"});
  bool started = saver_.Start(command, {input[1], verify[1]});
  int error = errno;
  close(input[1]);
  close(verify[1]);
  input_ = input[0];
  verify_ = verify[0];
  if (started) return;
  CloseLinks();
  SayHowItGoesOn("the saver " + options_.saver + " cannot be started (" + strerror(error) + ")");
}

void Locker::CloseLinks() {
  for (int* fd : {&input_, &verify_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  verifyAsked_ = false;
}

void Locker::OpenPrompt() {
  prompt_.Open(Clock::now());
  promptWindow_ = std::make_unique<PromptWindow>(x_->display(), cover_->window());
  cover_->AcceptOwnWindow(promptWindow_->window());
  drawn_.reset();
}

void Locker::ClosePrompt() {
  prompt_.Close();
  promptWindow_.reset();
  if (verifyAsked_) Answer(false);
}

void Locker::Answer(bool yes) {
  if (verify_ >= 0) SendLinkMessage(verify_, {LinkKind::kAnswer, std::uint8_t(yes), 0, 0, 0});
  verifyAsked_ = false;
}

void Locker::HandlePrompt(Prompt::Outcome outcome) {
  if (outcome == Prompt::Outcome::kClosed) ClosePrompt();
  if (outcome != Prompt::Outcome::kUnlock) return;
  unlocked_ = true;
  if (verifyAsked_) {
    Answer(true);
    answeredYes_ = true;
  }
}

void Locker::DrawPrompt() {
  if (!promptWindow_) return;
  auto now = Clock::now();
  prompt_.KeyboardHeld(cover_->keyboardGrabbed());
  PromptLook look{prompt_.typedCharacters(), prompt_.TakesKeys(now), prompt_.StatusLines(now)};
  if (drawn_ && *drawn_ == look) return;
  promptWindow_->Draw(look);
  drawn_ = look;
}

void Locker::WaitForWork() {
  std::vector<pollfd> ready{{x_->fd(), POLLIN, 0}, {wake_[0], POLLIN, 0}};
  for (int fd : {saver_.endFd(), input_, verify_})
    if (fd >= 0) ready.push_back({fd, POLLIN, 0});
  std::optional<Clock::time_point> next = cover_->nextTry();
  auto sooner = [&](std::optional<Clock::time_point> when) {
    if (when && (!next || *when < *next)) next = when;
  };
  sooner(prompt_.NextTick(Clock::now()));
  if (std::optional<milliseconds> start = saver_.UntilNextStart(); start && !saver_.running())
    sooner(Clock::now() + *start);
  int timeout = XEventsQueued(x_->display(), QueuedAlready) > 0 ? 0 : MillisecondsUntil(next);
  poll(ready.data(), ready.size(), timeout);
  char drained[64];
  while (wake_[0] >= 0 && read(wake_[0], drained, sizeof drained) > 0) {
  }
}

// After a yes the saver ends on its own; otherwise it is asked to.
void Locker::EndSaver() {
  if (answeredYes_ && saver_.running()) {
    pollfd ended{saver_.endFd(), POLLIN, 0};
    poll(&ended, 1, int(kSaverEndPatience.count()));
  }
  saver_.Stop(kSaverStopPatience);
  CloseLinks();
}

}  // namespace locker
