// How profile files are read and written, as tables that need nothing but the
// platform's calls: the Linux tests run them against our implementation, and
// the Windows build's tests run them against the real platform, which settles
// every row where the platform's documentation says nothing.
#pragma once

#include <string>

#include "platform/win32.h"

// A macro, because only adjacent string literals are joined into one, and the rows write it
// directly before their text. Escapes are decoded before the joining, so in UTF8_BOM "5\n" the 5
// stays a character of its own and does not lengthen the \xBF escape.
#define UTF8_BOM "\xEF\xBB\xBF"  // the byte-order mark

// Each row puts one value through both calls, with section S and key K, to show where they differ.
// The defaults 77 and "none" tell the cases apart: 77 with "none" is a key that was not found,
// while 77 with "" is a key found with an empty value. A value that starts with no number gives 0,
// not 77.
struct ProfileReadCase {
  const char* what;
  const char* file;  // the whole text of the file
  // Unsigned, as the call returns it, so a negative value shows as its distance below 2^32: -5 is
  // 4294967296 - 5 = 4294967291.
  unsigned number;   // GetPrivateProfileIntA("S", "K", 77, file)
  // The value without its surrounding blanks and without a matching pair of quotes around it; a
  // lone opening quote stays part of the text.
  const char* text;  // GetPrivateProfileStringA("S", "K", "none", ...)
};

// Numbers wrap modulo 2^32 and are not clamped: 99999999999 - 23 * 4294967296 = 1215752191, and
// with a minus sign 4294967296 - 1215752191 = 3079215105. The cut at 29 characters comes before
// the conversion, so 0x with 26 zeros and 1F loses its F and gives 1. The lookup stops at the
// first section S and at its first line K, even when that line has no equals sign; a later
// duplicate is no fallback.
inline const ProfileReadCase kProfileReadCases[] = {
    {"plain", "[S]\nK=5\n", 5, "5"},
    {"names ignore case", "[s]\nk=5\n", 5, "5"},
    {"blanks around names and value", "  [ S ]  \n \t K \t=  5 \t\n", 5, "5"},
    {"CRLF line endings", "[S]\r\nK=5\r\n", 5, "5"},
    {"last line without ending", "[S]\nK=5", 5, "5"},
    {"blank lines and other keys", "[S]\n\nA=1\n\nK=5\nB=2\n", 5, "5"},
    {"first of duplicate keys", "[S]\nK=1\nK=2\n", 1, "1"},
    {"first of duplicate sections", "[S]\nK=1\n[S]\nK=2\n", 1, "1"},
    {"key only in a later duplicate section", "[S]\nA=1\n[S]\nK=2\n", 77, "none"},
    {"key of another section", "[T]\nK=5\n[S]\nA=1\n", 77, "none"},
    {"key before any section", "K=5\n[S]\n", 77, "none"},
    {"inner blanks belong to the name", "[S]\nK K=1\nK=5\n", 5, "5"},
    {"comment line", "[S]\n;K=5\n", 77, "none"},
    {"plus sign", "[S]\nK=+5\n", 5, "+5"},
    {"minus sign wraps", "[S]\nK=-5\n", 4294967291u, "-5"},
    {"hexadecimal prefix", "[S]\nK=0x1F\n", 31, "0x1F"},
    {"upper-case hexadecimal prefix", "[S]\nK=0X1F\n", 0, "0X1F"},
    {"octal prefix", "[S]\nK=0o17\n", 15, "0o17"},
    {"binary prefix", "[S]\nK=0b101\n", 5, "0b101"},
    {"leading zero is still decimal", "[S]\nK=017\n", 17, "017"},
    {"trailing junk", "[S]\nK=12abc\n", 12, "12abc"},
    {"a second number", "[S]\nK=12 34\n", 12, "12 34"},
    {"no digits", "[S]\nK=abc\n", 0, "abc"},
    {"largest number", "[S]\nK=4294967295\n", 4294967295u, "4294967295"},
    {"too large wraps", "[S]\nK=4294967297\n", 1, "4294967297"},
    {"eleven digits wrap", "[S]\nK=99999999999\n", 1215752191, "99999999999"},
    {"eleven digits with a minus sign wrap", "[S]\nK=-99999999999\n", 3079215105u, "-99999999999"},
    {"nine hexadecimal digits wrap", "[S]\nK=0x123456789\n", 0x23456789, "0x123456789"},
    // Only the value's first 29 characters are read as a number.
    {"29 characters count", "[S]\nK=00000000000000000000000000007\n", 7, "00000000000000000000000000007"},
    {"the 30th character does not", "[S]\nK=000000000000000000000000000007\n", 0,
     "000000000000000000000000000007"},
    {"the sign is one of the 29", "[S]\nK=-0000000000000000000000000007\n", 4294967289u,
     "-0000000000000000000000000007"},
    {"the prefix is two of the 29", "[S]\nK=0x000000000000000000000000001F\n", 1,
     "0x000000000000000000000000001F"},
    {"forty digits read as their first 29", "[S]\nK=1111111111111111111111111111111111111111\n", 1729917383,
     "1111111111111111111111111111111111111111"},
    {"29 characters inside quotes", "[S]\nK=\"000000000000000000000000000007\"\n", 0,
     "000000000000000000000000000007"},
    {"empty value", "[S]\nK=\n", 77, ""},
    {"key without equals sign", "[S]\nK\n", 77, "none"},
    {"first duplicate without equals sign", "[S]\nK\nK=5\n", 77, "none"},
    {"vertical tab and form feed around names and value", "[S]\n\vK\f=\f5\v\n", 5, "5"},
    {"double quotes dropped", "[S]\nK=\"42\"\n", 42, "42"},
    {"single quotes dropped", "[S]\nK='x y'\n", 0, "x y"},
    {"unmatched quote kept", "[S]\nK=\"42\n", 0, "\"42"},
    {"equals sign inside the value", "[S]\nK=a=b\n", 0, "a=b"},
    {"text after the closing bracket", "[S] junk\nK=5\n", 5, "5"},
    {"section without closing bracket", "[S\nK=5\n", 77, "none"},
    {"a line without closing bracket keeps the section", "[S]\n[T\nK=5\n", 5, "5"},
    // A UTF-8 byte-order mark is skipped at the file's start only.
    {"byte-order mark at the start", UTF8_BOM "[S]\nK=5\n", 5, "5"},
    {"byte-order mark, blanks and CRLF", UTF8_BOM "  [S]\r\nK=5\r\n", 5, "5"},
    {"byte-order mark before a key before any section", UTF8_BOM "K=5\n[S]\nK=6\n", 6, "6"},
    {"a second byte-order mark is text", UTF8_BOM UTF8_BOM "[S]\nK=5\n", 77, "none"},
    {"a cut byte-order mark is text", "\xEF\xBB[S]\nK=5\n", 77, "none"},
    {"byte-order mark before a later section is text", "[T]\n" UTF8_BOM "[S]\nK=6\n", 77, "none"},
    {"byte-order mark before a later key is text", "[S]\n" UTF8_BOM "K=5\nK=6\n", 6, "6"},
    {"byte-order mark inside a value is text", "[S]\nK=" UTF8_BOM "5\n", 0, UTF8_BOM "5"},
};

// One call on section S, with the whole file before and after it, so that a row also shows what
// the call must leave alone: other sections, comments, blank lines, line endings and a byte-order
// mark.
struct ProfileWriteCase {
  const char* what;
  const char* before;  // the file's text; null: there is no file
  // Null removes the section from its header down to the line before the next header, comments
  // included; text is null in that row too.
  const char* key;     // WritePrivateProfileStringA("S", key, text, file)
  // Null deletes the first line with this key, and changes nothing when there is none.
  const char* text;
  const char* after;  // the file's text afterwards; null: there is no file
};

// A new key goes below the section's last line that is not blank, and a comment counts as such a
// line: K=5 lands under "; about B" and above the blank line before [B]. A replaced line is built
// anew from the key as the file spells it, so "  k = 1  " becomes "k=5" without its blanks. A key
// line without equals sign is found here, although reading treats it as missing.
inline const ProfileWriteCase kProfileWriteCases[] = {
    {"creates the file", nullptr, "K", "5", "[S]\nK=5\n"},
    {"replaces only its value", "; top\n[A]\nK=1\n\n[S]\nJ=2\nK=1\nL=3\n\n[B]\ny=2\n", "K", "5",
     "; top\n[A]\nK=1\n\n[S]\nJ=2\nK=5\nL=3\n\n[B]\ny=2\n"},
    {"keeps the key's spelling", "[S]\n  k = 1  \n", "K", "5", "[S]\nk=5\n"},
    {"adds after the section's last line", "[S]\nJ=2\n\n; about B\n\n[B]\ny=2\n", "K", "5",
     "[S]\nJ=2\n\n; about B\nK=5\n\n[B]\ny=2\n"},
    {"a key without equals sign is replaced", "[S]\nK\nJ=1\n", "K", "5", "[S]\nK=5\nJ=1\n"},
    {"a key without equals sign is deleted", "[S]\nK\nJ=1\n", "K", nullptr, "[S]\nJ=1\n"},
    {"a line without closing bracket is the section's", "[S]\nJ=1\n[T\n[B]\n", "K", "5",
     "[S]\nJ=1\n[T\nK=5\n[B]\n"},
    {"adds to an empty section", "[S]\n[B]\n", "K", "5", "[S]\nK=5\n[B]\n"},
    {"ends an unended last line", "[S]\nJ=2", "K", "5", "[S]\nJ=2\nK=5\n"},
    {"keeps CRLF endings", "[S]\r\nJ=2\r\n", "K", "5", "[S]\r\nJ=2\r\nK=5\r\n"},
    {"appends a new section", "[A]\nx=1", "K", "5", "[A]\nx=1\n[S]\nK=5\n"},
    {"changes the first duplicate key", "[S]\nK=1\nK=2\n", "K", "5", "[S]\nK=5\nK=2\n"},
    {"changes the first duplicate section", "[S]\nJ=1\n[S]\nK=2\n", "K", "5", "[S]\nJ=1\nK=5\n[S]\nK=2\n"},
    {"a comment is not the key", "[S]\n;K=1\n", "K", "5", "[S]\n;K=1\nK=5\n"},
    {"same value leaves the file", "[S]\nK=5\n", "K", "5", "[S]\nK=5\n"},
    {"null text deletes the first duplicate key", "[S]\nJ=1\nK=2\nK=3\n", "K", nullptr, "[S]\nJ=1\nK=3\n"},
    {"deleting a missing key leaves the file", "[S]\nJ=1\n", "K", nullptr, "[S]\nJ=1\n"},
    {"null key deletes the section", "[A]\nx=1\n[S]\nK=2\n; c\n[B]\ny=3\n", nullptr, nullptr,
     "[A]\nx=1\n[B]\ny=3\n"},
    {"deleting needs no file", nullptr, "K", nullptr, nullptr},
    {"keeps the byte-order mark", UTF8_BOM "[S]\nK=1\n", "K", "5", UTF8_BOM "[S]\nK=5\n"},
    {"a new section after a byte-order mark", UTF8_BOM "[A]\nJ=1\n", "K", "5",
     UTF8_BOM "[A]\nJ=1\n[S]\nK=5\n"},
    {"a file of a byte-order mark alone", UTF8_BOM, "K", "5", UTF8_BOM "[S]\nK=5\n"},
    {"deleting the first section keeps the byte-order mark", UTF8_BOM "[S]\nJ=1\n[A]\nx=1\n", nullptr,
     nullptr, UTF8_BOM "[A]\nx=1\n"},
    {"a later line with a byte-order mark is the section's", "[S]\nJ=1\n" UTF8_BOM "[S]\nK=1\n", "K", "5",
     "[S]\nJ=1\n" UTF8_BOM "[S]\nK=5\n"},
};

// Covers the calls with a null key, which return a list of names in place of a value.
struct ProfileListCase {
  const char* what;
  const char* file;
  const char* section;  // GetPrivateProfileStringA(section, nullptr, ...); null: the sections
  // The call ends each name with a null byte, where a C string would stop; the bar stands in for
  // it so that a whole list fits in one plain literal.
  const char* names;    // the names listed, each followed by "|"
};

// The section asked for is matched without regard to case, so "s" finds [S], but names come back
// as the file spells them. Duplicate section headers are each listed, while keys come from the
// first matching section alone.
inline const ProfileListCase kProfileListCases[] = {
    {"sections as spelled, duplicates too", "[A]\nx=1\n[S]\n[a]\ny=2\n", nullptr, "A|S|a|"},
    {"a line without closing bracket is no section", "[A]\n[T\n", nullptr, "A|"},
    {"keys as spelled, duplicates too, comments left out", "[S]\nK=1\n;c=1\nk=2\nJ=3\n", "s", "K|k|J|"},
    {"a key without equals sign is not listed", "[S]\nJ\nK=1\n", "S", "K|"},
    {"keys of the first duplicate section", "[S]\nA=1\n[S]\nB=2\n", "S", "A|"},
    {"keys of a missing section", "[A]\nx=1\n", "S", ""},
    {"sections after a byte-order mark", UTF8_BOM "[A]\nx=1\n[S]\n", nullptr, "A|S|"},
    {"a later line with a byte-order mark is no section", "[A]\nx=1\n" UTF8_BOM "[S]\n", nullptr, "A|"},
};

// The names that GetPrivateProfileStringA lists, in the table's form.
inline std::string ListedNames(const char* section, const char* file) {
  // Must stay larger than the longest list in the table, because the call cuts a list that does
  // not fit.
  char list[256];
  // The empty default makes a missing section give length 0, and so an empty result.
  const win::DWORD length = win::GetPrivateProfileStringA(section, nullptr, "", list, sizeof list, file);
  std::string names;
  // Runs by length, since null bytes lie inside the list. The length counts each name's null byte
  // but not the extra one that ends the list: K, k and J give 6, and the result is K|k|J|.
  for (win::DWORD at = 0; at < length; ++at) names.push_back(list[at] == '\0' ? '|' : list[at]);
  return names;
}
