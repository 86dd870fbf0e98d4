// How profile files are read and written, as tables that need nothing but the
// platform's calls: the Linux tests run them against our implementation, and
// the Windows build can run them against the real platform. Rows marked
// `doubtful` are our reading of the platform's rules where its documentation
// says nothing; they are the ones to settle against the real implementation.
#pragma once

struct ProfileReadCase {
  const char* what;
  const char* file;  // the whole text of the file
  unsigned number;   // GetPrivateProfileIntA("S", "K", 77, file)
  const char* text;  // GetPrivateProfileStringA("S", "K", "none", ...)
  bool doubtful;
};

inline const ProfileReadCase kProfileReadCases[] = {
    {"plain", "[S]\nK=5\n", 5, "5", false},
    {"names ignore case", "[s]\nk=5\n", 5, "5", false},
    {"blanks around names and value", "  [ S ]  \n \t K \t=  5 \t\n", 5, "5", false},
    {"CRLF line endings", "[S]\r\nK=5\r\n", 5, "5", false},
    {"last line without ending", "[S]\nK=5", 5, "5", false},
    {"blank lines and other keys", "[S]\n\nA=1\n\nK=5\nB=2\n", 5, "5", false},
    {"first of duplicate keys", "[S]\nK=1\nK=2\n", 1, "1", false},
    {"first of duplicate sections", "[S]\nK=1\n[S]\nK=2\n", 1, "1", false},
    {"key only in a later duplicate section", "[S]\nA=1\n[S]\nK=2\n", 77, "none", true},
    {"key of another section", "[T]\nK=5\n[S]\nA=1\n", 77, "none", false},
    {"key before any section", "K=5\n[S]\n", 77, "none", false},
    {"inner blanks belong to the name", "[S]\nK K=1\nK=5\n", 5, "5", false},
    {"comment line", "[S]\n;K=5\n", 77, "none", true},
    {"plus sign", "[S]\nK=+5\n", 5, "+5", false},
    {"minus sign wraps", "[S]\nK=-5\n", 4294967291u, "-5", true},
    {"hexadecimal prefix", "[S]\nK=0x1F\n", 31, "0x1F", true},
    {"upper-case hexadecimal prefix", "[S]\nK=0X1F\n", 0, "0X1F", true},
    {"octal prefix", "[S]\nK=0o17\n", 15, "0o17", true},
    {"binary prefix", "[S]\nK=0b101\n", 5, "0b101", true},
    {"leading zero is still decimal", "[S]\nK=017\n", 17, "017", true},
    {"trailing junk", "[S]\nK=12abc\n", 12, "12abc", false},
    {"a second number", "[S]\nK=12 34\n", 12, "12 34", false},
    {"no digits", "[S]\nK=abc\n", 0, "abc", true},
    {"largest number", "[S]\nK=4294967295\n", 4294967295u, "4294967295", false},
    {"too large wraps", "[S]\nK=4294967297\n", 1, "4294967297", true},
    {"empty value", "[S]\nK=\n", 77, "", true},
    {"key without equals sign", "[S]\nK\n", 77, "", true},
    {"double quotes dropped", "[S]\nK=\"42\"\n", 42, "42", false},
    {"single quotes dropped", "[S]\nK='x y'\n", 0, "x y", false},
    {"unmatched quote kept", "[S]\nK=\"42\n", 0, "\"42", false},
    {"equals sign inside the value", "[S]\nK=a=b\n", 0, "a=b", false},
    {"text after the closing bracket", "[S] junk\nK=5\n", 5, "5", true},
    {"section without closing bracket", "[S\nK=5\n", 5, "5", true},
};

struct ProfileWriteCase {
  const char* what;
  const char* before;  // the file's text; null: there is no file
  const char* key;     // WritePrivateProfileStringA("S", key, text, file)
  const char* text;
  const char* after;  // the file's text afterwards; null: there is no file
  bool doubtful;
};

inline const ProfileWriteCase kProfileWriteCases[] = {
    {"creates the file", nullptr, "K", "5", "[S]\nK=5\n", false},
    {"replaces only its value", "; top\n[A]\nK=1\n\n[S]\nJ=2\nK=1\nL=3\n\n[B]\ny=2\n", "K", "5",
     "; top\n[A]\nK=1\n\n[S]\nJ=2\nK=5\nL=3\n\n[B]\ny=2\n", false},
    {"keeps the key's spelling", "[S]\n  k = 1  \n", "K", "5", "[S]\nk=5\n", true},
    {"adds after the section's last key", "[S]\nJ=2\n\n; about B\n[B]\ny=2\n", "K", "5",
     "[S]\nJ=2\nK=5\n\n; about B\n[B]\ny=2\n", true},
    {"adds to an empty section", "[S]\n[B]\n", "K", "5", "[S]\nK=5\n[B]\n", false},
    {"ends an unended last line", "[S]\nJ=2", "K", "5", "[S]\nJ=2\nK=5\n", false},
    {"keeps CRLF endings", "[S]\r\nJ=2\r\n", "K", "5", "[S]\r\nJ=2\r\nK=5\r\n", false},
    {"appends a new section", "[A]\nx=1", "K", "5", "[A]\nx=1\n[S]\nK=5\n", true},
    {"changes the first duplicate key", "[S]\nK=1\nK=2\n", "K", "5", "[S]\nK=5\nK=2\n", false},
    {"changes the first duplicate section", "[S]\nJ=1\n[S]\nK=2\n", "K", "5", "[S]\nJ=1\nK=5\n[S]\nK=2\n",
     true},
    {"a comment is not the key", "[S]\n;K=1\n", "K", "5", "[S]\nK=5\n;K=1\n", true},
    {"same value leaves the file", "[S]\nK=5\n", "K", "5", "[S]\nK=5\n", false},
    {"null text deletes the key and its duplicates", "[S]\nJ=1\nK=2\nK=3\n", "K", nullptr, "[S]\nJ=1\n",
     true},
    {"deleting a missing key leaves the file", "[S]\nJ=1\n", "K", nullptr, "[S]\nJ=1\n", false},
    {"null key deletes the section", "[A]\nx=1\n[S]\nK=2\n; c\n[B]\ny=3\n", nullptr, nullptr,
     "[A]\nx=1\n[B]\ny=3\n", false},
    {"deleting needs no file", nullptr, "K", nullptr, nullptr, false},
};
