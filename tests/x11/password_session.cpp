// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its
// names; GLib's TRUE and FALSE come after the platform's.
// clang-format off
#include "tests/x11/password_session.h"
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <fstream>
#include "platform/locker/prompt_window.h"
#include "platform/password/password_store.h"
#include "platform/emu/x11/foreign_window.h"
#include "platform/emu/x11/x_errors.h"
#include "tests/x11/screen_image.h"
#include <glib.h>
// clang-format on

namespace x11test {

namespace {

// PromptShown and PromptTakesKeys compare one screen pixel with these colours exactly, so if the
// prompt is painted otherwise, they answer false and the waits built on them run out.
constexpr gdi::Rgb kTitle{0, 0, 128};
constexpr gdi::Rgb kField{255, 255, 255};
// Masking these bits off leaves the part that the server gives each connection: 0x400007 and
// 0x400123 both come down to 0x400000, so one client made both.
constexpr XID kClientIdBits = 0x1FFFFF;  // the server's part of an id that tells its client

bool Same(gdi::Rgb a, gdi::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The symbol of a character of UTF-8 text.
KeySym SymbolOf(gunichar character) {
  // Latin-1 symbols equal their code points (U+00E9 is 0xE9); others get the Unicode offset
  // (U+0416 is 0x1000416). A newline does not become Return this way, so tests press XK_Return
  // themselves.
  return character < 0x100 ? KeySym(character) : KeySym(0x1000000 + character);
}

}  // namespace

// The server comes first, because the error handlers and the connection depend on it. A failed
// assertion here skips the test's body but not TearDown, which therefore checks other_ for null.
void PasswordSession::SetUp() {
  server_ = std::make_unique<Xvfb>(kWidth, kHeight, kDepth);
  ASSERT_FALSE(server_->name().empty());
  // The program's windows may vanish while the test looks them up: trapped, as in the program.
  emu::x11::InstallErrorHandlers(server_->name());
  other_ = server_->Connect();
  ASSERT_NE(other_, nullptr);
}

void PasswordSession::TearDown() {
  // Closed while the server still runs, since closing a display still talks to it.
  if (other_ != nullptr) XCloseDisplay(other_);
  server_.reset();
}

// GTK's own caches are not leaks of ours.
std::unique_ptr<SaverProcess> PasswordSession::Start(const std::vector<std::string>& arguments, uid_t user,
                                                     const std::vector<std::string>& environment,
                                                     const std::string& program) {
  std::vector<std::string> variables{"QUELLIX_HOME=" + home_.home().string(), "NO_AT_BRIDGE=1",
                                     "GDK_BACKEND=x11", "LSAN_OPTIONS=suppressions=" QUELLIX_TOOLKIT_LEAKS};
  // The caller's variables go ahead of the defaults, so a name given in both has the caller's
  // value first.
  variables.insert(variables.begin(), environment.begin(), environment.end());
  auto process = std::make_unique<SaverProcess>(server_->name(), arguments, variables, "", user, program);
  // An ASSERT cannot be used in a function that returns a value, so the caller gets the process
  // even if it did not start.
  EXPECT_TRUE(process->started());
  return process;
}

void PasswordSession::LockWith(const char* password) {
  password::SecretText secret;
  secret.Assign(password);
  ASSERT_TRUE(password::StorePassword(secret));
  // Waited for to its end, so that the password is switched on before a test starts the locker. A
  // failed assertion leaves only this function, not the test that called it.
  auto switched = Start({"--use-password", "on"});
  ASSERT_EQ(switched->WaitForExit(), 0) << switched->errors();
}

// The keys enter through XTest as the server's own input, unlike events from XSendEvent. On return
// the server has handled them, but the program may not have read them yet, so callers wait for the
// effect.
void PasswordSession::Press(KeySym symbol) {
  Key key = KeyFor(symbol);
  KeyCode shift = XKeysymToKeycode(other_, XK_Shift_L);
  if (key.shifted) XTestFakeKeyEvent(other_, shift, True, CurrentTime);
  XTestFakeKeyEvent(other_, key.code, True, CurrentTime);
  XTestFakeKeyEvent(other_, key.code, False, CurrentTime);
  if (key.shifted) XTestFakeKeyEvent(other_, shift, False, CurrentTime);
  XSync(other_, False);
}

PasswordSession::Key PasswordSession::KeyFor(KeySym symbol) {
  // Keys that MapKeysFor added are looked up here first, because XKeysymToKeycode reads Xlib's
  // copy of the map, which may lack them.
  auto spare = spareKeys_.find(symbol);
  if (spare != spareKeys_.end()) return spare->second;
  KeyCode code = XKeysymToKeycode(other_, symbol);
  EXPECT_NE(code, 0) << "no key makes " << XKeysymToString(symbol) << ": MapKeysFor it first";
  // Shift is needed when the key's plain level gives something else: q and Q share a key whose
  // plain symbol is q, so only Q is shifted.
  return {code, XkbKeycodeToKeysym(other_, code, 0, 0) != symbol};
}

// The keys' symbols come from the server each time, never from Xlib's copy.
KeyCode PasswordSession::SpareKey() {
  int first = 0, last = 0, perKey = 0;
  XDisplayKeycodes(other_, &first, &last);
  KeySym* map = XGetKeyboardMapping(other_, KeyCode(first), last - first + 1, &perKey);
  KeyCode spare = 0;
  // Each key has perKey symbols in a row: with first 8 and perKey 7, key 10 starts at index 14. A
  // key is spare only if its whole row is empty. Real keycodes start at 8, so 0 can stand for none
  // left.
  for (int code = last; code >= first && spare == 0; --code) {
    bool empty = true;
    for (int i = 0; i < perKey; ++i) empty = empty && map[(code - first) * perKey + i] == NoSymbol;
    if (empty) spare = KeyCode(code);
  }
  XFree(map);
  return spare;
}

// Each gets a key of its own, with its capital on the second level.
void PasswordSession::MapKeysFor(const std::string& text) {
  for (const char* c = text.c_str(); *c; c = g_utf8_next_char(c)) {
    KeySym symbol = SymbolOf(g_utf8_get_char(c));
    if (spareKeys_.count(symbol) || XKeysymToKeycode(other_, symbol) != 0) continue;
    KeyCode spare = SpareKey();
    ASSERT_NE(spare, 0) << "no spare key left";
    KeySym lower = 0, upper = 0;
    XConvertCase(symbol, &lower, &upper);
    KeySym both[2] = {lower, upper};
    XChangeKeyboardMapping(other_, spare, 2, both, 1);
    XSync(other_, False);
    // Both cases are recorded, so a later capital finds the same key instead of using up another.
    // Where a character has no case, the two are equal and the second line writes the same
    // unshifted entry again.
    spareKeys_[lower] = {spare, false};
    spareKeys_[upper] = {spare, upper != lower};
  }
}

void PasswordSession::Type(const std::string& text) {
  for (const char* c = text.c_str(); *c; c = g_utf8_next_char(c)) Press(SymbolOf(g_utf8_get_char(c)));
}

bool PasswordSession::PromptShown(const Monitor& monitor) {
  ScreenImage screen(other_, DefaultRootWindow(other_), kWidth, kHeight);
  // The prompt is expected centred on the given monitor: for one 400 wide starting at 400, around
  // x = 600. The pixel lies 40 in from the prompt's right edge, halfway down its title.
  return Same(
      screen.Color(
          monitor.left + (monitor.width - locker::kPromptWidth) / 2 + locker::kPromptWidth - 40,
          monitor.top + (monitor.height - locker::kPromptHeight) / 2 + locker::kPromptTitleHeight / 2),
      kTitle);
}

bool PasswordSession::PromptTakesKeys(const Monitor& monitor) {
  ScreenImage screen(other_, DefaultRootWindow(other_), kWidth, kHeight);
  return Same(
      screen.Color(monitor.left + (monitor.width - locker::kPromptWidth) / 2 + locker::kPromptWidth - 30,
                   monitor.top + (monitor.height - locker::kPromptHeight) / 2 + locker::kPromptFieldTop + 12),
      kField);
}

// The saver may not hold the keyboard yet, and a key within 200 ms of the
// last prompt brings none.
bool PasswordSession::BringPrompt(const Monitor& monitor) {
  // Starting at now sends the first key at once; later ones are at least 50 ms apart, while the
  // screen is looked at in between.
  auto next = std::chrono::steady_clock::now();
  bool shown = WaitUntil([&] {
    if (PromptShown(monitor)) return true;
    if (std::chrono::steady_clock::now() >= next) {
      Press(XK_q);
      next = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    }
    return false;
  });
  // More than one q may have been sent, and those after the prompt came up land in its field.
  // Deleting them, with anything typed earlier, lets Unlock type the password into an empty field.
  for (int i = 0; i < 20; ++i) Press(XK_BackSpace);
  return shown;
}

bool PasswordSession::GrabsHeldElsewhere() {
  ::Window root = DefaultRootWindow(other_);
  // Trying to grab is how the holder is found out: AlreadyGrabbed means that another client has
  // it. A grab that succeeds is given back at once, or this connection would itself keep the
  // locker from the keyboard.
  int keyboard = XGrabKeyboard(other_, root, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (keyboard == GrabSuccess) XUngrabKeyboard(other_, CurrentTime);
  int pointer = XGrabPointer(other_, root, True, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (pointer == GrabSuccess) XUngrabPointer(other_, CurrentTime);
  XSync(other_, False);
  return keyboard == AlreadyGrabbed && pointer == AlreadyGrabbed;
}

// An unmapped window above hides nothing, and the test's own windows (a
// desktop, a decoy) lock nothing.
::Window PasswordSession::CoveringWindow() {
  ::Window rootReturn = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(other_, DefaultRootWindow(other_), &rootReturn, &parent, &children, &count)) return 0;
  // A fresh id of this connection shows its client part, which tells the test's own windows from
  // the rest.
  XID ownClient = XAllocID(other_) & ~kClientIdBits;
  ::Window covering = 0;
  // XQueryTree lists children from bottom to top, so this goes down from the top. Unmapped or
  // vanished windows are passed over; the first viewable one decides, and if it is small or the
  // test's own, the answer is 0.
  for (unsigned int i = count; i-- > 0;) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(other_, children[i], &attributes) || attributes.map_state != IsViewable)
      continue;
    // A window may reach past the edges: on a 400 by 300 screen, one at -1,-1 of 402 by 302 ends
    // at 401,301 and covers it.
    bool covers = attributes.x <= 0 && attributes.y <= 0 && attributes.x + attributes.width >= kWidth &&
                  attributes.y + attributes.height >= kHeight;
    if (covers && (children[i] & ~kClientIdBits) != ownClient) covering = children[i];
    break;
  }
  if (children != nullptr) XFree(children);
  return covering;
}

::Window PasswordSession::CoveringSaverWindow() {
  ::Window top = CoveringWindow();
  return top != 0 && emu::x11::WindowHasIdentity(other_, top, "WindowsScreenSaverClass", "Screen Saver") ? top
                                                                                                         : 0;
}

pid_t PasswordSession::SaverUnder(const SaverProcess& locker) {
  // Lists the children that the locker's main thread started; the first is taken as the saver.
  // With none, or the locker gone, the result is -1, which must not reach kill(), where it means
  // every process that may be signalled.
  std::ifstream children("/proc/" + std::to_string(locker.pid()) + "/task/" + std::to_string(locker.pid()) +
                         "/children");
  pid_t child = -1;
  return children >> child ? child : -1;
}

::Window PasswordSession::SaverWindowIn(::Window cover) {
  ::Window rootReturn = 0, parent = 0, *children = nullptr, found = 0;
  unsigned int count = 0;
  // Callers pass CoveringWindow() straight in, so cover may be 0 or already gone; the query then
  // fails and the answer is 0, which they take as no saver window yet.
  if (!XQueryTree(other_, cover, &rootReturn, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i)
    if (emu::x11::WindowHasIdentity(other_, children[i], "WindowsScreenSaverClass", "Screen Saver"))
      found = children[i];
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace x11test
