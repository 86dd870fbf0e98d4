#include "platform/components/password_prompt.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "platform/components/prompt_view.h"
#include "platform/emu/user/window_table.h"
#include "tests/unit/own_memory.h"
#include "tests/unit/password_fixture.h"
#include "tests/unit/password_saver_stand_in.h"

namespace {

using namespace win;

// Where the prompt stands on the stand-in's 640 x 480 screen: centred.
constexpr int kPromptLeft = (640 - components::kPromptWidth) / 2;
constexpr int kPromptTop = (480 - components::kPromptHeight) / 2;

class PasswordPrompt : public PasswordWorld {
 protected:
  void SetUp() override {
    PasswordWorld::SetUp();
    standIn_.emplace();
  }
  gdi::Rgb PromptPixel(int x, int y) const {
    return emu::WindowPixel(saver().window(), kPromptLeft + x, kPromptTop + y).value();
  }
  bool BulletShown(std::size_t index) const { return BulletShownAt({kPromptLeft, kPromptTop}, index); }
  bool BulletShownAt(POINT prompt, std::size_t index) const {
    RECT bullet = components::BulletRect(index);
    gdi::Rgb centre = emu::WindowPixel(saver().window(), prompt.x + (bullet.left + bullet.right) / 2,
                                       prompt.y + (bullet.top + bullet.bottom) / 2)
                          .value();
    return centre.r == 0 && centre.g == 0 && centre.b == 0;
  }
  // The prompt's title bar, dark blue from end to end, at `prompt`.
  bool WholePromptAt(POINT prompt) const {
    for (int x : {4, 100, components::kPromptWidth - 4}) {
      gdi::Rgb title = emu::WindowPixel(saver().window(), prompt.x + x, prompt.y + 12).value();
      if (title.r != 0 || title.g != 0 || title.b != 128) return false;
    }
    return true;
  }

  SaverStandIn& saver() const { return *const_cast<std::optional<SaverStandIn>&>(standIn_); }

  std::optional<SaverStandIn> standIn_;  // made in the world that SetUp resets
};

bool SameColour(gdi::Rgb a, gdi::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Without a password nothing is accepted, the empty entry neither.
struct AnswerCase {
  const char* stored;  // null: no password set
  const char* typed;
  UINT lastKey;
  BOOL accepted;
};

TEST_F(PasswordPrompt, AnswersByWhatWasTyped) {
  const AnswerCase cases[] = {
      {"secret", "secret", VK_RETURN, TRUE},  {"secret", "secreT", VK_RETURN, FALSE},
      {"secret", "secret", VK_ESCAPE, FALSE}, {"secret", "", VK_RETURN, FALSE},
      {"Ab 19", "Ab 19", VK_RETURN, TRUE},    {"ab", "abc\b", VK_RETURN, TRUE},
      {"ab", "\b\bab", VK_RETURN, TRUE},      {nullptr, "", VK_RETURN, FALSE},
      {nullptr, "a", VK_RETURN, FALSE},       {nullptr, "", VK_ESCAPE, FALSE},
  };
  for (const AnswerCase& c : cases) {
    std::filesystem::remove(password::PasswordFilePath());
    if (c.stored) SetPassword(c.stored);
    TypeKeys(c.typed);
    emu::InjectKey(c.lastKey);
    EXPECT_EQ(components::VerifyScreenSavePwd(saver().window()), c.accepted)
        << (c.stored ? c.stored : "(none)") << " / " << c.typed;
    EXPECT_EQ(emu::WindowIds().size(), 1u) << "the prompt window is gone";
  }
  EXPECT_EQ(saver().keyMessages(), 0) << "the prompt takes every key";
}

// The keys that a keyboard map turns into symbols and letters beyond ASCII:
// the prompt takes the character each key made, whatever its virtual key.
TEST_F(PasswordPrompt, TakesTheCharacterEachKeyMadeThroughTheKeyboardMap) {
  struct Key {
    UINT virtualKey;
    char32_t character;
  };
  const std::vector<Key> bang = {{'O', U'O'}, {'1', U'!'},      {VK_SPACE, U' '},
                                 {'2', U'@'}, {'E', U'\u00E9'}, {'E', U'\u20AC'}};
  const std::vector<Key> one = {{'O', U'O'}, {'1', U'1'}, {VK_SPACE, U' '}, {'2', U'2'}, {'E', U'e'}};
  auto type = [](const std::vector<Key>& keys) {
    for (const Key& key : keys) emu::InjectCharacterKey(key.virtualKey, key.character);
    emu::InjectCharacterKey(VK_SHIFT, 0);     // a key that makes nothing types nothing
    emu::InjectCharacterKey('B', U'\u0007');  // nor does one that makes a control character
    emu::InjectKey(VK_RETURN);
  };
  SetPassword("O! @\xC3\xA9\xE2\x82\xAC");
  type(one);
  EXPECT_EQ(components::VerifyScreenSavePwd(saver().window()), FALSE);
  type(bang);
  EXPECT_EQ(components::VerifyScreenSavePwd(saver().window()), TRUE);
  // One bullet a character, however many bytes it takes; Backspace takes it whole.
  saver().At(100, [&] {
    for (const Key& key : bang) emu::InjectCharacterKey(key.virtualKey, key.character);
  });
  saver().At(300, [&] { EXPECT_TRUE(BulletShown(bang.size() - 1) && !BulletShown(bang.size())); });
  saver().At(400, [] {
    emu::InjectKey(VK_BACK);
    emu::InjectCharacterKey('E', U'\u20AC');
    emu::InjectKey(VK_RETURN);
  });
  EXPECT_EQ(components::VerifyScreenSavePwd(saver().window()), TRUE);
}

// Neither the typed text nor a message that carried one of its characters is
// left in the process's memory once the prompt has closed. The test keeps
// what it typed only scrambled, so that its own copy is not found.
TEST_F(PasswordPrompt, LeavesNoTypedCharacterInMemory) {
  constexpr unsigned char kScramble = 0x5A;
  std::vector<char32_t> scrambled;
  std::mt19937 random(std::random_device{}());
  for (int i = 0; i < 12; ++i) scrambled.push_back(char32_t(0xC0 + random() % 0x3F) ^ kScramble);  // À to þ
  SetPassword("another");  // the typed text goes through the hash's check
  saver().At(100, [&] {
    for (char32_t c : scrambled) emu::InjectCharacterKey('A', c ^ kScramble);
    emu::InjectKey(VK_RETURN);
  });
  EXPECT_EQ(components::VerifyScreenSavePwd(saver().window()), FALSE);
  emu::PumpMessagesFor(100);

  auto typed = [&](WPARAM c) {
    for (char32_t s : scrambled)
      if (c == WPARAM(s ^ kScramble)) return true;
    return false;
  };
  std::vector<unsigned char> text;  // the UTF-8 bytes, scrambled
  for (char32_t s : scrambled) {
    char32_t c = s ^ kScramble;
    for (unsigned char byte : {(unsigned char)(0xC0 | (c >> 6)), (unsigned char)(0x80 | (c & 0x3F))})
      text.push_back(byte ^ kScramble);
  }
  HWND window = saver().window();
  std::string found;
  // The library's searches keep this quick also in a build without optimisation.
  const UINT charMessage = WM_CHAR;
  SearchOwnMemory([&](const std::vector<unsigned char>& bytes) {
    const unsigned char* begin = bytes.data();
    const unsigned char* end = begin + bytes.size();
    for (const unsigned char* at = begin; at + text.size() <= end; ++at) {
      at = static_cast<const unsigned char*>(std::memchr(at, text[0] ^ kScramble, std::size_t(end - at)));
      if (at == nullptr || at + text.size() > end) break;
      std::size_t j = 1;
      while (j < text.size() && (at[j] ^ kScramble) == text[j]) ++j;
      if (j == text.size()) found += "the typed text; ";
    }
    for (const unsigned char* at = begin; at < end; ++at) {
      at = static_cast<const unsigned char*>(
          memmem(at, std::size_t(end - at), &charMessage, sizeof charMessage));
      if (at == nullptr) break;
      std::size_t start = std::size_t(at - begin) - offsetof(MSG, message);
      if (std::size_t(at - begin) < offsetof(MSG, message) || start % alignof(MSG) != 0 ||
          start + sizeof(MSG) > bytes.size())
        continue;
      MSG msg;
      std::memcpy(&msg, begin + start, sizeof msg);
      if (msg.hwnd == window && typed(msg.wParam)) found += "a WM_CHAR of it; ";
    }
    return !found.empty();
  });
  EXPECT_EQ(found, "");
}

TEST_F(PasswordPrompt, GivesUpThirtySecondsAfterTheLastKey) {
  DWORD start = GetTickCount();
  EXPECT_EQ(components::VerifyScreenSavePwd(saver().window()), FALSE);
  EXPECT_EQ(GetTickCount() - start, components::kPromptPatienceMs);

  saver().At(20000, [] { emu::InjectKey('A'); });
  start = GetTickCount();
  EXPECT_EQ(components::VerifyScreenSavePwd(saver().window()), FALSE);
  DWORD waited = GetTickCount() - start;
  EXPECT_GE(waited, 20000 + components::kPromptPatienceMs);
  EXPECT_LT(waited, 20000 + components::kPromptPatienceMs + 20);
}

// The stand-in paints its whole screen on every timer message, the prompt's
// place included, and animates its palette: the picture keeps changing while
// the prompt stays whole on top, with one bullet per typed character.
TEST_F(PasswordPrompt, TheSaverKeepsAnimatingBehindAWholePrompt) {
  struct Sample {
    gdi::Rgb saver, title;
    int bullets;
  };
  std::vector<Sample> samples;
  auto sample = [&] {
    int bullets = 0;
    while (BulletShown(std::size_t(bullets))) ++bullets;
    samples.push_back({emu::WindowPixel(saver().window(), 5, 5).value(), PromptPixel(100, 12), bullets});
  };
  saver().At(300, [] { TypeKeys("abc"); });
  saver().At(600, sample);
  saver().At(700, [] { TypeKeys("\b"); });
  saver().At(900, sample);
  saver().At(1000, [] { emu::InjectKey(VK_ESCAPE); });
  int ticksBefore = saver().timerMessages();
  EXPECT_EQ(components::VerifyScreenSavePwd(saver().window()), FALSE);
  EXPECT_GT(saver().timerMessages() - ticksBefore, 50);
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_FALSE(SameColour(samples[0].saver, samples[1].saver));
  for (const Sample& s : samples) EXPECT_TRUE(SameColour(s.title, {0, 0, 128}));
  EXPECT_EQ(samples[0].bullets, 3);
  EXPECT_EQ(samples[1].bullets, 2);
}

// The saver's window may span several monitors: the prompt stands whole on
// the one the user is at, as far as the window lets it.
TEST_F(PasswordPrompt, StandsCentredOnTheMonitorTheUserIsAt) {
  struct Case {
    const char* name;
    std::optional<RECT> monitor;  // none: the display knows no monitors
    POINT at;                     // the prompt's top-left
  };
  const Case cases[] = {
      {"the whole screen", std::nullopt, {kPromptLeft, kPromptTop}},
      {"the right half", RECT{320, 0, 640, 480}, {320, kPromptTop}},
      {"the bottom half", RECT{0, 240, 640, 480}, {kPromptLeft, 240 + (240 - components::kPromptHeight) / 2}},
      {"one smaller than the prompt", RECT{0, 0, 200, 100}, {0, 2}},
      {"one partly beyond the window", RECT{400, 300, 1040, 780}, {320, 342}},
      {"one beyond the window", RECT{640, 0, 1280, 480}, {kPromptLeft, kPromptTop}},
  };
  for (const Case& c : cases) {
    emu::Headless()->SetActiveMonitor(c.monitor);
    bool whole = false;
    saver().At(100, [&] {
      whole = WholePromptAt(c.at);
      emu::InjectKey(VK_ESCAPE);
    });
    EXPECT_EQ(components::VerifyScreenSavePwd(saver().window()), FALSE);
    EXPECT_TRUE(whole) << c.name << ": the title bar is not all at " << c.at.x << ", " << c.at.y;
  }
}

// The monitor it stood on is taken away and the screen shrinks: the prompt
// comes on the one left, with what was typed, and gives up no later than
// it would have.
TEST_F(PasswordPrompt, FollowsTheScreenKeepingWhatWasTypedAndItsPatience) {
  emu::Headless()->SetActiveMonitor(RECT{320, 0, 640, 480});
  bool before = false, after = false;
  int bullets = -1;
  saver().At(100, [&] {
    before = WholePromptAt({320, kPromptTop});
    TypeKeys("ab");
  });
  saver().At(10000, [] {
    emu::Headless()->SetActiveMonitor(RECT{0, 0, 320, 480});
    emu::ResizeScreen(320, 480);
  });
  saver().At(10500, [&] {
    after = WholePromptAt({0, kPromptTop});
    bullets = 0;
    while (BulletShownAt({0, kPromptTop}, std::size_t(bullets))) ++bullets;
  });
  DWORD start = GetTickCount();
  EXPECT_EQ(components::VerifyScreenSavePwd(saver().window()), FALSE);
  EXPECT_TRUE(before);
  EXPECT_TRUE(after) << "not on the monitor left";
  EXPECT_EQ(bullets, 2);
  DWORD waited = GetTickCount() - start;
  EXPECT_GE(waited, 100 + components::kPromptPatienceMs);
  EXPECT_LT(waited, 100 + components::kPromptPatienceMs + 40);
}

TEST_F(PasswordPrompt, EndsRefusingWhenTheSaverGoesOrTheProgramQuits) {
  saver().At(100, [] { PostQuitMessage(3); });
  EXPECT_EQ(components::VerifyScreenSavePwd(saver().window()), FALSE);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT) << "the quit is left for the saver's loop";
  EXPECT_EQ(msg.wParam, 3u);

  HWND window = saver().window();
  saver().At(100, [window] { DestroyWindow(window); });
  EXPECT_EQ(components::VerifyScreenSavePwd(window), FALSE);
  EXPECT_TRUE(emu::WindowIds().empty());
}

}  // namespace
