// The text of a profile (INI) file: lookups and single-key edits that keep
// every other byte. A line "[name]" opens a section (text after the "]" does
// not count), "key=value" is a key, a line starting with ";" is a comment.
// Any other line is a key without value: it is found, replaced and deleted by
// its name, but reads as missing and is not listed. Section and key names
// match without regard to ASCII case and surrounding blanks; of duplicate
// sections and of duplicate keys in a section, the first is the one read and
// changed. A UTF-8 byte-order mark at the file's start is skipped and kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emu::profile {

// The value of the key in the section, blanks around it removed; none for a
// key without value.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// Names as spelled in the file, in file order, duplicates too.
std::vector<std::string_view> SectionNames(std::string_view text);
std::vector<std::string_view> KeyNames(std::string_view text, std::string_view section);

// Edits give the new text, or nothing when the text stays as it is. Lines
// they add take the file's own line ending; a new key goes after the
// section's last line that is not blank.
std::optional<std::string> SetValue(std::string_view text, std::string_view section, std::string_view key,
                                    std::string_view value);
// Deleting a key removes only the first of its duplicates.
std::optional<std::string> DeleteKey(std::string_view text, std::string_view section, std::string_view key);
std::optional<std::string> DeleteSection(std::string_view text, std::string_view section);

}  // namespace emu::profile
