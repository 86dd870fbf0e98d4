// Modal dialogs in tests: a view that shows nothing and, once the dialog is
// up, runs the test's steps inside the modal loop, as a user would act.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/emu/testing.h"
#include "platform/win32.h"
#include "tests/support/temp_home.h"

using DialogSteps = std::function<void(win::HWND dialog)>;

class ScriptedView : public emu::DialogView {
 public:
  ScriptedView(DialogSteps steps, emu::FontMetrics font) : steps_(std::move(steps)), font_(font) {}

  emu::FontMetrics MeasureFont(const char*, int) override { return font_; }
  void Show(win::HWND dialog) override {
    if (steps_) steps_(dialog);
  }
  void ControlChanged(win::HWND) override {}
  void FocusChanged(win::HWND) override {}

 private:
  DialogSteps steps_;
  emu::FontMetrics font_;
};

class DialogTest : public testing::Test {
 protected:
  void SetUp() override { emu::ResetWorld(); }
  void TearDown() override { emu::SetDialogViewMaker(nullptr); }

  // The next dialog runs steps once it is shown, measured with font.
  void OnShow(DialogSteps steps, emu::FontMetrics font = emu::StandardFontMetrics(8)) {
    emu::SetDialogViewMaker([steps, font](const emu::DialogTemplate&) -> std::unique_ptr<emu::DialogView> {
      return std::make_unique<ScriptedView>(steps, font);
    });
  }

  std::filesystem::path ProfilePath() const { return home.home() / "control.ini"; }
  std::string Profile() const { return TempHome::Read(ProfilePath()); }
  void WriteProfile(const std::string& text) const { TempHome::Write(ProfilePath(), text); }

  TempHome home;
};

inline std::string ItemText(win::HWND dialog, int id) {
  char text[64] = "";
  win::GetWindowTextA(win::GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

inline int ScrollPosition(win::HWND dialog, int scrollBar) {
  return win::GetScrollPos(win::GetDlgItem(dialog, scrollBar), win::SB_CTL);
}

// A request as the scroll bar control sends it to the dialog.
inline void Scroll(win::HWND dialog, int scrollBar, win::WORD code, win::WORD thumb = 0) {
  win::SendMessageA(dialog, win::WM_HSCROLL, win::MAKELONG(code, thumb),
                    reinterpret_cast<win::LPARAM>(win::GetDlgItem(dialog, scrollBar)));
}

inline int ControlId(win::HWND control) {
  emu::ControlDescription description{};
  return emu::DescribeControl(control, &description) ? description.id : 0;
}

inline void Click(win::HWND dialog, int id) {
  win::SendMessageA(win::GetDlgItem(dialog, id), win::BM_CLICK, 0, 0);
}

// A key pressed and let go on the dialog, and handled before this returns.
inline void Press(win::HWND dialog, win::UINT key, bool alt = false) {
  emu::InjectKey(key, alt, dialog);
  emu::PumpMessages();
}
