/*
 * Runs the whole lock as one loop on one thread. Each turn of Run first repairs a lost connection
 * or cover, then handles X events, hears the saver, collects or starts it, redraws the prompt
 * where its look changed, and sleeps until a descriptor or the nearest deadline calls. Input goes
 * to the prompt while it is shown, else to the saver while it runs; with neither, a press opens
 * the prompt. HandlePrompt sets unlocked_ on kUnlock, and that or a termination request ends the
 * loop. The prompt window lives inside the cover and the cover on the connection, so they are made
 * and dropped in that nesting.
 */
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
// Events handled a turn: a client that floods us must not keep the rest of
// the loop (the saver, the prompt, the grabs) from its turn.
constexpr int kEventsATurn = 256;

// Through the server's keyboard map with the modifiers held, as a text field
// takes a key; with Control or Alt a key types nothing.
Prompt::Key KeyOf(XKeyEvent& event, char32_t* character) {
  // The keysym is what counts here, but XLookupString also leaves the typed character in this
  // buffer, hence the wipe.
  char text[8];
  KeySym keysym = NoSymbol;
  XLookupString(&event, text, sizeof text, &keysym, nullptr);
  explicit_bzero(text, sizeof text);
  *character = 0;
  // Enter, Escape and BackSpace are matched before the modifiers are looked at, so they work with
  // Control or Alt held too.
  if (keysym == XK_Return || keysym == XK_KP_Enter) return Prompt::Key::kEnter;
  if (keysym == XK_Escape) return Prompt::Key::kEscape;
  if (keysym == XK_BackSpace) return Prompt::Key::kBackSpace;
  if (event.state & (ControlMask | Mod1Mask)) return Prompt::Key::kOther;
  *character = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym));
  return *character != 0 ? Prompt::Key::kCharacter : Prompt::Key::kOther;
}

// For poll: -1 waits without a limit. The cast cuts off fractions, so 1 is added to keep poll from
// waking just before the deadline: 2.7 ms left gives 3. A deadline well past gives 0, and one far
// off is cut to a minute, after which the loop simply comes round again.
int MillisecondsUntil(std::optional<Clock::time_point> when) {
  if (!when) return -1;
  auto left = std::chrono::duration_cast<milliseconds>(*when - Clock::now()).count();
  return int(std::clamp<long long>(left + 1, 0, 60000));
}

}  // namespace

Locker::Locker(LockerOptions options) : saver_(std::move(options.saver), std::move(options.saverOptions)) {}

Locker::~Locker() {
  for (int fd : wake_)
    if (fd >= 0) close(fd);
}

int Locker::Run() {
  // Non-blocking at both ends: WaitForWork reads until the pipe is empty, and a signal handler
  // must not hang on a full one.
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) == 0) emu::DeferTermination(wake_[1]);
  if (!Connect()) return kNoDisplayExit;
  // Kept for connecting again to the same display. Once it is set, Connect also stops reporting
  // its failures.
  displayName_ = x_->name();
  MakeCover();
  while (!unlocked_ && emu::TakeTerminationRequest() == 0) {
    // First in the turn, because everything after it uses x_ and cover_.
    if (std::optional<int> failed = LockAgainIfBroken()) return *failed;
    HandleX();
    HearTheSaver();
    // Collected before StartIfDue, which refuses while the child still counts as running.
    if (saver_.CollectIfEnded()) cover_->AcceptSaverWindow(0);
    if (saver_.StartIfDue(cover_->window())) {
      cover_->AwaitSaverWindow();
      strangeWindowSaid_ = false;
    }
    cover_->KeepUp();
    if (prompt_.shown()) HandlePrompt(prompt_.Tick(Clock::now()));
    DrawPrompt();
    // Requests wait in Xlib's own buffer, and the poll in WaitForWork does not send them.
    XFlush(x_->display());
    if (!unlocked_) WaitForWork();
  }
  // The saver ends while the cover still stands. The prompt window's destructor calls Xlib, so it
  // goes before the connection.
  saver_.End();
  promptWindow_.reset();
  cover_.reset();
  x_.reset();
  emu::EndDeferral();
  return 0;
}

bool Locker::Connect() {
  std::string why;
  x_ = XConnection::Open(displayName_.empty() ? nullptr : displayName_.c_str(), &why);
  // Said for the first connection alone: LockAgainIfBroken tries every 20 ms for up to 5 s, which
  // could repeat it some 250 times.
  if (!x_ && displayName_.empty()) std::fprintf(stderr, "quellix: no display available: %s\n", why.c_str());
  return x_ != nullptr;
}

void Locker::MakeCover() {
  cover_ = std::make_unique<Cover>(x_->display());
  // prompt_ holds the entry and the delay, so an open prompt goes on where it was; just its window
  // is made anew.
  if (prompt_.shown()) MakePromptWindow();
}

// Inside the cover, as one of its own windows, drawn anew.
void Locker::MakePromptWindow() {
  promptWindow_ = std::make_unique<PromptWindow>(x_->display(), cover_->window());
  cover_->AcceptOwnWindow(promptWindow_->window());
  // The new window is blank, and DrawPrompt would skip it if the old look still counted as drawn.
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
      // Looked at after a failed try, so there is at least one try however late it is.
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
  // Sent before Stop, which may wait for the old saver to end; until the cover reaches the server
  // the screen is open.
  XFlush(x_->display());
  saver_.Stop();
  return std::nullopt;
}

void Locker::HandleX() {
  ::Display* display = x_->display();
  // The connection and the cover are checked again before each event, since the one just handled
  // may have ended either. Events left over by the limit stay in Xlib's queue, and WaitForWork
  // then does not sleep.
  for (int handled = 0; handled < kEventsATurn && !x_->lost() && !cover_->gone() && XPending(display) > 0;
       ++handled) {
    XEvent event;
    XNextEvent(display, &event);
    HandleEvent(event);
    explicit_bzero(&event, sizeof event);  // no typed key stays on the stack
  }
}

void Locker::HandleEvent(XEvent& event) {
  if (Synthetic(event)) return;
  Cover::Change change = cover_->Handle(event);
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
      // Forgetting the drawn look makes DrawPrompt paint everything once this turn, however many
      // exposures came.
      if (promptWindow_ && event.xexpose.window == promptWindow_->window()) drawn_.reset();
      return;
    case MappingNotify:
      XRefreshKeyboardMapping(&event.xmapping);
      return;
    default:
      return;
  }
}

// Another client may send us any event it likes (XSendEvent): a key, or word
// that the cover was destroyed or the screen shrank. Only the server's count.
bool Locker::Synthetic(const XEvent& event) {
  if (!event.xany.send_event) return false;
  if (!syntheticSaid_)
    std::fputs("quellix: events that another client sent to the lock are ignored\n", stderr);
  syntheticSaid_ = true;
  return true;
}

void Locker::HandleKey(XKeyEvent& event) {
  if (prompt_.shown()) {
    if (event.type != KeyPress) return;
    char32_t character = 0;
    Prompt::Key key = KeyOf(event, &character);
    // Press refuses keys while the keyboard is not held, so it needs the state of the grab as it
    // is now.
    prompt_.KeyboardHeld(cover_->keyboardGrabbed());
    HandlePrompt(prompt_.Press(key, character, Clock::now()));
    explicit_bzero(&character, sizeof character);
  } else if (saver_.running()) {
    saver_.Pass({LinkKind::kKey, std::uint8_t(event.type == KeyPress), 0, event.keycode, event.state});
  } else if (event.type == KeyPress) {
    // This press opens the prompt and is not typed into it.
    OpenPrompt();
  }
}

// While the prompt is up the saver sees no input at all.
void Locker::HandlePointer(const XEvent& event) {
  if (prompt_.shown()) return;
  if (!saver_.running()) {
    if (event.type == ButtonPress) OpenPrompt();
    return;
  }
  if (event.type == MotionNotify) {
    saver_.Pass({LinkKind::kMotion, 0, 0, 0, 0});
  } else {
    saver_.Pass({LinkKind::kButton, std::uint8_t(event.type == ButtonPress), 0, event.xbutton.button, 0});
  }
}

void Locker::HearTheSaver() {
  LockedSaver::Heard heard = saver_.Listen();
  if (heard.window != 0 && !cover_->AcceptSaverWindow(heard.window) && !strangeWindowSaid_) {
    std::fprintf(stderr,
                 "quellix: the saver named 0x%lx as its window, which is not one inside the lock: it is not "
                 "taken\n",
                 heard.window);
    strangeWindowSaid_ = true;
  }
  // If the prompt is already up the ask stays open in saver_, and the outcome of that prompt
  // answers it.
  if (heard.asksToClose && !prompt_.shown()) OpenPrompt();
  // TakeUnanswered stands first so that a passed deadline is cleared even when the prompt is
  // shown.
  if (saver_.TakeUnanswered(Clock::now()) && !prompt_.shown()) {
    std::fputs("quellix: the saver does not answer a key: the prompt comes without it\n", stderr);
    OpenPrompt();
  }
}

void Locker::OpenPrompt() {
  prompt_.Open(Clock::now());
  MakePromptWindow();
}

void Locker::ClosePrompt() {
  prompt_.Close();
  promptWindow_.reset();
  // Reaches the saver if it had asked; a prompt opened without an ask closes without a word to it.
  saver_.Answer(false);
}

void Locker::HandlePrompt(Prompt::Outcome outcome) {
  if (outcome == Prompt::Outcome::kClosed) ClosePrompt();
  if (outcome != Prompt::Outcome::kUnlock) return;
  unlocked_ = true;
  saver_.Answer(true);
}

void Locker::DrawPrompt() {
  if (!promptWindow_) return;
  // One reading of the clock for the whole look, so that the field and the countdown agree on
  // whether the delay is over.
  auto now = Clock::now();
  prompt_.KeyboardHeld(cover_->keyboardGrabbed());
  PromptLook look{prompt_.typedCharacters(), prompt_.TakesKeys(now), prompt_.StatusLines(now)};
  if (drawn_ && *drawn_ == look) return;
  promptWindow_->Draw(look);
  drawn_ = look;
}

void Locker::WaitForWork() {
  // poll skips negative descriptors, so a pipe that could not be made does no harm here.
  std::vector<pollfd> ready{{x_->fd(), POLLIN, 0}, {wake_[0], POLLIN, 0}};
  for (int fd : saver_.fds()) ready.push_back({fd, POLLIN, 0});
  std::optional<Clock::time_point> next = cover_->nextWork();
  auto sooner = [&](std::optional<Clock::time_point> when) {
    if (when && (!next || *when < *next)) next = when;
  };
  sooner(prompt_.NextTick(Clock::now()));
  sooner(saver_.NextStart());
  sooner(saver_.answerDue());
  // Events that Xlib has already read no longer make the socket readable; poll would sleep on
  // them, so it gets 0.
  int timeout = XEventsQueued(x_->display(), QueuedAlready) > 0 ? 0 : MillisecondsUntil(next);
  poll(ready.data(), ready.size(), timeout);
  char drained[64];
  // Emptied so that the next poll does not return at once; the request itself is taken at the top
  // of Run's loop.
  while (wake_[0] >= 0 && read(wake_[0], drained, sizeof drained) > 0) {
  }
}

}  // namespace locker
