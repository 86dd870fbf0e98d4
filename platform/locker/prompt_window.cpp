/*
 * Draws the prompt as one window of fixed size inside the cover, with plain Xlib calls. The
 * constructor gets the colours, the window, its graphics context and a font, then centres it
 * through Place on the monitor with the pointer; Place can be called again when the screen
 * changes. Draw paints the whole window from a PromptLook, which gives the number of typed
 * characters and not the characters. Nothing painted is kept here, so the caller must draw again
 * after an exposure.
 */
#include "platform/locker/prompt_window.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace locker {
namespace {

constexpr int kMargin = 16;
constexpr int kFieldHeight = 24;
constexpr int kBulletSize = 8;
constexpr int kBulletStep = 12;
constexpr int kLineHeight = 14;
// A baseline, as XDrawString takes it, not the top of the text.
constexpr int kStatusTop = kPromptFieldTop + kFieldHeight + 20;

// The colours, in the order of kInks.
enum Ink { kWhite, kBody, kTitle, kBlack, kEdge, kFieldOff, kWarning, kInkCount };
constexpr unsigned char kInks[kInkCount][3] = {{255, 255, 255}, {192, 192, 192}, {0, 0, 128}, {0, 0, 0},
                                               {128, 128, 128}, {160, 160, 160}, {128, 0, 0}};

struct Area {
  int x, y, width, height;
};

// The right and bottom edges are outside: a monitor at 0 that is 1920 wide holds x from 0 to 1919,
// and 1920 belongs to its neighbour.
bool Holds(const Area& area, int x, int y) {
  return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

// The smallest monitor that holds the pointer: a monitor that spans others
// (one made of several outputs) counts only where no single one does.
Area MonitorWithPointer(::Display* display, ::Window root) {
  XWindowAttributes screen{};
  XGetWindowAttributes(display, root, &screen);
  // The whole screen is the answer when the pointer is on another X screen or no monitor holds it.
  Area chosen{0, 0, screen.width, screen.height};
  ::Window child = 0, rootReturn = 0;
  int x = 0, y = 0, windowX = 0, windowY = 0;
  unsigned int buttons = 0;
  if (!XQueryPointer(display, root, &rootReturn, &child, &x, &y, &windowX, &windowY, &buttons)) return chosen;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
  long smallest = -1;
  for (int i = 0; i < count; ++i) {
    Area area{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
    long size = long(area.width) * area.height;
    // Of a 3840x1080 monitor and a 1920x1080 one that both hold the pointer, the second wins with
    // 2073600 pixels against 4147200. Among equals, such as mirrored ones, the first stays.
    if (Holds(area, x, y) && (smallest < 0 || size < smallest)) {
      chosen = area;
      smallest = size;
    }
  }
  if (monitors != nullptr) XRRFreeMonitors(monitors);
  return chosen;
}

}  // namespace

PromptWindow::PromptWindow(::Display* display, ::Window cover) : display_(display) {
  // Before the window is made, since its background takes one of these pixels.
  for (int ink = 0; ink < kInkCount; ++ink) inks_[ink] = Color(kInks[ink][0], kInks[ink][1], kInks[ink][2]);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = inks_[kBody];
  attributes.event_mask = ExposureMask;
  window_ = XCreateWindow(display_, cover, 0, 0, kPromptWidth, kPromptHeight, 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  font_ = XLoadQueryFont(display_, "fixed");
  ownFont_ = font_ != nullptr;
  // Without the named font the context's default one is used. This call gives its measures for
  // XTextWidth, but the fid in it is the context's id and not a font's, so XSetFont is left out
  // below.
  if (!ownFont_) font_ = XQueryFont(display_, XGContextFromGC(gc_));
  if (ownFont_) XSetFont(display_, gc_, font_->fid);
  // Moved before it is mapped, so that it does not show in the corner first.
  Place();
  XMapRaised(display_, window_);
}

PromptWindow::~PromptWindow() {
  // XFreeFont also unloads the font, which is right for a loaded one; for the default font there
  // is just the description to free.
  if (ownFont_) {
    XFreeFont(display_, font_);
  } else if (font_ != nullptr) {
    XFreeFontInfo(nullptr, font_, 1);
  }
  XFreeGC(display_, gc_);
  XDestroyWindow(display_, window_);
  XFlush(display_);
}

void PromptWindow::Place() {
  Area monitor = MonitorWithPointer(display_, DefaultRootWindow(display_));
  // On a monitor smaller than the prompt the offset is 0 and not negative, so the top left part
  // stays in view.
  int x = monitor.x + std::max(0, (monitor.width - kPromptWidth) / 2);
  int y = monitor.y + std::max(0, (monitor.height - kPromptHeight) / 2);
  XMoveWindow(display_, window_, x, y);
}

void PromptWindow::Draw(const PromptLook& look) {
  Fill(inks_[kWhite], 0, 0, kPromptWidth, kPromptHeight);
  // Each fill leaves a rim of the one below: here 2 pixels of white around the body, and further
  // down 1 pixel of edge around the field.
  Fill(inks_[kBody], 2, 2, kPromptWidth - 4, kPromptHeight - 4);
  Fill(inks_[kTitle], 2, 2, kPromptWidth - 4, kPromptTitleHeight - 2);
  Text(inks_[kWhite], 10, 17, "The screen is locked");
  Text(inks_[kBlack], kMargin, 40, "Type the password to unlock it, then press Enter.");
  Fill(inks_[kEdge], kMargin, kPromptFieldTop, kPromptWidth - 2 * kMargin, kFieldHeight);
  unsigned long field = look.takesKeys ? inks_[kWhite] : inks_[kFieldOff];
  Fill(field, kMargin + 1, kPromptFieldTop + 1, kPromptWidth - 2 * kMargin - 2, kFieldHeight - 2);
  // The 16 are 8 pixels free at each end of the field. Characters beyond the room are not drawn,
  // and the caret then stays at the end.
  std::size_t room = std::size_t(kPromptWidth - 2 * kMargin - 16) / kBulletStep;
  std::size_t shown = std::min(look.bullets, room);
  // (24 - 8) / 2 puts the bullets 8 pixels below the field's top; the caret starts 4 higher and is
  // 16 tall, so it is centred as well.
  int bulletTop = kPromptFieldTop + (kFieldHeight - kBulletSize) / 2;
  for (std::size_t i = 0; i < shown; ++i)
    Fill(inks_[kBlack], kMargin + 8 + int(i) * kBulletStep, bulletTop, kBulletSize, kBulletSize);
  if (look.takesKeys)  // the caret stands where the next character goes
    Fill(inks_[kBlack], kMargin + 8 + int(shown) * kBulletStep, bulletTop - 4, 2, kBulletSize + 8);
  int y = kStatusTop;
  for (const std::string& line : Wrapped(look.status)) {
    Text(inks_[kWarning], kMargin, y, line);
    y += kLineHeight;
  }
  XFlush(display_);
}

// Colours are asked of the default colormap; where it has none left, black
// or white stand in, whichever is nearer.
unsigned long PromptWindow::Color(unsigned char red, unsigned char green, unsigned char blue) {
  int screen = DefaultScreen(display_);
  XColor color{};
  // Times 257 stretches 8 bits to the 16 that X takes, end to end: 0 stays 0 and 255 becomes
  // 65535.
  color.red = static_cast<unsigned short>(red * 257);
  color.green = static_cast<unsigned short>(green * 257);
  color.blue = static_cast<unsigned short>(blue * 257);
  if (XAllocColor(display_, DefaultColormap(display_, screen), &color)) return color.pixel;
  // The body's 192, 192, 192 adds up to 576, over 384, and becomes white; the title's 0, 0, 128
  // becomes black.
  return red + green + blue > 3 * 128 ? WhitePixel(display_, screen) : BlackPixel(display_, screen);
}

void PromptWindow::Fill(unsigned long color, int x, int y, int width, int height) {
  // The context is shared by all drawing, so each call sets its own colour and relies on none left
  // from before.
  XSetForeground(display_, gc_, color);
  XFillRectangle(display_, window_, gc_, x, y, unsigned(width), unsigned(height));
}

void PromptWindow::Text(unsigned long color, int x, int y, const std::string& text) {
  XSetForeground(display_, gc_, color);
  XDrawString(display_, window_, gc_, x, y, text.c_str(), int(text.size()));
}

// Word by word into the prompt's width; what does not fit in its lines is
// on stderr in full.
std::vector<std::string> PromptWindow::Wrapped(const std::vector<std::string>& lines) const {
  int room = kPromptWidth - 2 * kMargin;
  std::vector<std::string> wrapped;
  for (const std::string& line : lines) {
    std::string current;
    std::size_t at = 0;
    while (at < line.size()) {
      std::size_t end = line.find(' ', at);
      std::string word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
      std::string longer = current.empty() ? word : current + " " + word;
      // The test for an empty line keeps a word wider than the room from pushing a blank line
      // ahead of it; such a word is not split and runs past the edge.
      if (!current.empty() && XTextWidth(font_, longer.c_str(), int(longer.size())) > room) {
        wrapped.push_back(current);
        current = word;
      } else {
        current = longer;
      }
      // Steps over the space, or to the end after the last word, which ends the loop.
      at = end == std::string::npos ? line.size() : end + 1;
    }
    if (!current.empty()) wrapped.push_back(current);
  }
  // Cut from the end, so the order of the status lines decides which of them survive.
  if (wrapped.size() > kPromptStatusLines) wrapped.resize(kPromptStatusLines);
  return wrapped;
}

}  // namespace locker
