// The program's resources as the Linux build sees them: the string table, the
// setup dialog's template and the icon, all generated from res/quellix.rc.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/emu/user/resources.h"
#include "platform/win32.h"

namespace {

using namespace win;

// Rows are compared one by one and the row count as well, so a text added to the resources needs a
// row here too.
const struct {
  UINT id;
  const char* text;
} kStrings[] = {
    {1, "Quellix"},
    {1000, "PWProtected"},
    {1001, "control.ini"},
    {1002, "ScreenSaver"},
    {1003, "Password"},
    {1004, "The values for New Password and Retype New Password do not match.\n\nTry again."},
    {1005, "Change Password"},
    {1006,
     "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again."},
    {1007, "Screen Saver.Quellix"},
    {1008,
     "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, and "
     "then "
     "try again."},
    {1009, "control.hlp"},
};

TEST(StringResources, EveryTextAsWritten) {
  for (const auto& row : kStrings) {
    // Larger than the longest text, since LoadStringA would otherwise cut it and the lengths would
    // differ.
    char buffer[256];
    EXPECT_EQ(LoadStringA(nullptr, row.id, buffer, sizeof buffer), static_cast<int>(std::strlen(row.text)));
    EXPECT_STREQ(buffer, row.text) << row.id;
  }
  EXPECT_EQ(emu::resource_tables::strings.size(), std::size(kStrings));
}

TEST(StringResources, CutToCapacityAndTerminated) {
  char buffer[8] = "#######";
  // The capacity includes the terminator: 5 gives four characters and a null in buffer[4], and
  // buffer[5] must keep its mark.
  EXPECT_EQ(LoadStringA(nullptr, 1000, buffer, 5), 4);
  EXPECT_STREQ(buffer, "PWPr");
  EXPECT_EQ(buffer[5], '#');
  EXPECT_EQ(LoadStringA(nullptr, 1000, buffer, 1), 0);
  EXPECT_STREQ(buffer, "");
  // A fresh mark shows that capacity 0 writes nothing, not even the terminator that capacity 1
  // gets.
  buffer[0] = '#';
  EXPECT_EQ(LoadStringA(nullptr, 1000, buffer, 0), 0);
  EXPECT_EQ(buffer[0], '#');
  EXPECT_EQ(LoadStringA(nullptr, 1000, nullptr, 8), 0);
}

TEST(StringResources, AnyHandleIsTheProgramAndMissingRowsAreEmpty) {
  char buffer[16];
  EXPECT_EQ(LoadStringA(reinterpret_cast<HINSTANCE>(0x400000), 1001, buffer, sizeof buffer), 11);
  EXPECT_STREQ(buffer, "control.ini");
  // The buffer still holds control.ini here, so an empty string shows that a missing row
  // overwrites it with a terminator.
  EXPECT_EQ(LoadStringA(nullptr, 999, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Disabled edit controls take no input from the user; they only show a value.
constexpr DWORD kDisplayBox = kChild | WS_DISABLED | WS_BORDER;

// The order is part of the check, because Windows takes the tab order and the extent of radio
// button groups from it. Ids do not follow the screen: each slider row is a label, a scroll bar at
// x 70 and a box at x 152, with the label one unit lower, so Speed at y 49 goes with scroll bar
// 1008 and box 103 at y 48.
const emu::DialogControl kSetupControls[] = {
    {"EDIT", 102, "", 152, 32, 26, 12, kDisplayBox},
    {"EDIT", 103, "", 152, 48, 26, 12, kDisplayBox},
    {"EDIT", 1005, "", 152, 64, 26, 12, kDisplayBox | ES_AUTOHSCROLL},
    {"BUTTON", IDOK, "OK", 239, 6, 46, 21, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {"BUTTON", IDCANCEL, "Cancel", 239, 36, 46, 21, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {"SCROLLBAR", 1007, "", 70, 32, 78, 12, kChild | SBS_HORZ},
    {"SCROLLBAR", 1008, "", 70, 48, 78, 12, kChild | SBS_HORZ},
    {"SCROLLBAR", 1009, "", 70, 64, 78, 12, kChild | SBS_HORZ},
    {"STATIC", -1, "Vertices", 6, 17, 60, 12, kChild | SS_RIGHT},
    {"STATIC", -1, "Color Smoothness", 6, 33, 60, 12, kChild | SS_RIGHT},
    {"STATIC", -1, "Speed", 6, 49, 60, 12, kChild | SS_RIGHT},
    {"STATIC", -1, "Mirroring/Border", 6, 65, 60, 12, kChild | SS_RIGHT | WS_GROUP},
    {"BUTTON", -1, "Control Settings", 3, 2, 181, 96, kChild | BS_GROUPBOX},
    {"BUTTON", -1, "Password Options", 3, 98, 181, 34, kChild | BS_GROUPBOX},
    {"BUTTON", 109, "&Set Password...", 95, 111, 84, 16, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", 108, "&Password Protected", 11, 112, 77, 16, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {"EDIT", 104, "", 152, 16, 26, 12, kDisplayBox},
    {"SCROLLBAR", 1010, "", 70, 16, 78, 12, kChild | SBS_HORZ},
    {"EDIT", 1006, "", 152, 80, 26, 12, kDisplayBox | ES_AUTOHSCROLL},
    {"SCROLLBAR", 1011, "", 70, 80, 78, 12, kChild | SBS_HORZ},
    {"STATIC", -1, "Palette Duration", 6, 81, 60, 12, kChild | SS_RIGHT | WS_GROUP},
    {"BUTTON", -1, "Effects", 188, 2, 48, 130, kChild | BS_GROUPBOX},
    {"BUTTON", 1012, "Bugify", 194, 15, 40, 16, kChild | BS_AUTORADIOBUTTON},
    {"BUTTON", 1013, "Striped", 194, 34, 40, 16, kChild | BS_AUTORADIOBUTTON},
    {"BUTTON", 1014, "Random", 194, 91, 40, 16, kChild | BS_AUTORADIOBUTTON},
    {"BUTTON", 1016, "Smooth", 194, 53, 40, 16, kChild | BS_AUTORADIOBUTTON},
    {"BUTTON", 1017, "Course", 194, 72, 40, 16, kChild | BS_AUTORADIOBUTTON},
    {"BUTTON", 1018, "Shifted", 194, 110, 38, 13, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
};

TEST(DialogResources, SetupTemplateAsDesigned) {
  // MAKEINTRESOURCEA carries the number in the pointer itself, so the result must not be read as
  // text.
  const emu::DialogTemplate* dialog = emu::FindDialog(nullptr, MAKEINTRESOURCEA(2003));
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(dialog->caption, "Quellix Setup");
  EXPECT_STREQ(dialog->fontName, "Helv");
  EXPECT_EQ(dialog->pointSize, 8);
  EXPECT_EQ(std::vector<int>({dialog->x, dialog->y, dialog->cx, dialog->cy}),
            std::vector<int>({34, 32, 287, 134}));
  EXPECT_EQ(dialog->style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
  // Stops here on a different count, since the loop indexes both lists with the same i.
  ASSERT_EQ(dialog->controls.size(), std::size(kSetupControls));
  for (std::size_t i = 0; i < std::size(kSetupControls); ++i) {
    const emu::DialogControl& want = kSetupControls[i];
    const emu::DialogControl& got = dialog->controls[i];
    SCOPED_TRACE(testing::Message() << "control " << i << " (" << want.id << " " << want.text << ")");
    EXPECT_STREQ(got.className, want.className);
    EXPECT_EQ(got.id, want.id);
    EXPECT_STREQ(got.text, want.text);
    EXPECT_EQ(std::vector<int>({got.x, got.y, got.cx, got.cy}),
              std::vector<int>({want.x, want.y, want.cx, want.cy}));
    EXPECT_EQ(got.style, want.style) << std::hex << got.style << " " << want.style;
  }
}

TEST(DialogResources, OnlyNumberedTemplatesExist) {
  EXPECT_EQ(emu::FindDialog(nullptr, MAKEINTRESOURCEA(2004)), nullptr);
  // The text 2003 is a name, not the number 2003, and no template has that name.
  EXPECT_EQ(emu::FindDialog(nullptr, "2003"), nullptr);
}

// Both readers take the low byte first whatever the host's order: bytes 0x30 0x00 give 48. The
// caller makes sure the bytes exist, as the span's index operator does not have to check.
unsigned Word(std::span<const unsigned char> bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }
std::uint32_t Long(std::span<const unsigned char> bytes, std::size_t at) {
  return Word(bytes, at) | std::uint32_t(Word(bytes, at + 2)) << 16;
}

TEST(IconResources, Group102HoldsThreeSizes) {
  const emu::IconGroup* icon = emu::FindIconGroup(nullptr, MAKEINTRESOURCEA(102));
  ASSERT_NE(icon, nullptr);
  std::span<const unsigned char> file = icon->file;
  // A 6-byte header and three 16-byte entries, 54 bytes in all, must be there before the fields
  // are read.
  ASSERT_GE(file.size(), 6u + 3 * 16);
  EXPECT_EQ(Word(file, 0), 0u);
  EXPECT_EQ(Word(file, 2), 1u);  // an icon, not a cursor
  ASSERT_EQ(Word(file, 4), 3u);
  for (unsigned i = 0; i < 3; ++i) {
    // Entries start at 6, 22 and 38 and describe images of 16, 32 and 48 pixels, in that order.
    std::size_t entry = 6 + 16 * i;
    unsigned size = 16 * (i + 1);
    EXPECT_EQ(file[entry], size);
    EXPECT_EQ(file[entry + 1], size);
    EXPECT_EQ(Word(file, entry + 6), 32u);
    std::uint32_t bytes = Long(file, entry + 8), offset = Long(file, entry + 12);
    // Offset and length come from the file itself, so they are checked before the image header is
    // read through them.
    ASSERT_LE(offset + bytes, file.size());
    EXPECT_EQ(Long(file, offset + 4), size);      // the image's own header agrees
    // For the 48-pixel image the header says 96 rows, though its entry says 48.
    EXPECT_EQ(Long(file, offset + 8), 2 * size);  // colours and mask
  }
  // The window class asks for icon 100, which the program does not have.
  EXPECT_EQ(emu::FindIconGroup(nullptr, MAKEINTRESOURCEA(100)), nullptr);
}

}  // namespace
