#include "platform/emu/kernel/profile_text.h"

#include "platform/emu/kernel/text.h"

namespace emu::profile {
namespace {

struct Line {
  std::size_t begin = 0;
  std::size_t contentEnd = 0;  // before the line ending
  std::size_t end = 0;         // after the line ending
};

enum class Kind { Blank, Comment, Section, Key };

struct Entry {
  Kind kind = Kind::Blank;
  std::string_view name;
  std::optional<std::string_view> value;  // none: a key line without "="
};

bool SameName(std::string_view a, std::string_view b) { return EqualsIgnoreCase(Trim(a), Trim(b)); }

// A UTF-8 byte-order mark at the very start is no part of the first line;
// anywhere else it is text.
std::size_t FirstLine(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// Lines one after another; "\n" or "\r\n" ends a line, the last may have none.
class Lines {
 public:
  Lines(std::string_view text, std::size_t from) : text_(text), pos_(from) {}

  bool Next(Line& line) {
    if (pos_ >= text_.size()) return false;
    line.begin = pos_;
    std::size_t newline = text_.find('\n', pos_);
    line.end = newline == std::string_view::npos ? text_.size() : newline + 1;
    line.contentEnd = newline == std::string_view::npos ? text_.size() : newline;
    if (line.contentEnd > line.begin && text_[line.contentEnd - 1] == '\r') --line.contentEnd;
    pos_ = line.end;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_;
};

Entry Classify(std::string_view text, const Line& line) {
  std::string_view content = Trim(text.substr(line.begin, line.contentEnd - line.begin));
  if (content.empty()) return {};
  if (content.front() == ';') return {Kind::Comment, {}, {}};
  std::size_t close = content.find(']');
  if (content.front() == '[' && close != std::string_view::npos) {
    return {Kind::Section, Trim(content.substr(1, close - 1)), {}};
  }
  std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) return {Kind::Key, content, std::nullopt};
  return {Kind::Key, Trim(content.substr(0, equals)), Trim(content.substr(equals + 1))};
}

struct SectionPlace {
  Line header;
  std::size_t bodyEnd = 0;  // where the next section starts, or the end of the text
  Line lastLine;            // the section's last line that is not blank, or its header
};

std::optional<SectionPlace> FindSection(std::string_view text, std::string_view section) {
  Lines lines(text, FirstLine(text));
  Line line;
  std::optional<SectionPlace> place;
  while (lines.Next(line)) {
    Entry entry = Classify(text, line);
    if (entry.kind == Kind::Section) {
      if (place) {
        place->bodyEnd = line.begin;
        return place;
      }
      if (SameName(entry.name, section)) place = SectionPlace{line, text.size(), line};
    } else if (place && entry.kind != Kind::Blank) {
      place->lastLine = line;
    }
  }
  return place;
}

// Calls visit(line, entry) for each key of the section until it returns false.
template <class Visit>
void ForEachKey(std::string_view text, const SectionPlace& place, Visit visit) {
  Lines lines(text.substr(0, place.bodyEnd), place.header.end);
  Line line;
  while (lines.Next(line)) {
    Entry entry = Classify(text, line);
    if (entry.kind == Kind::Key && !visit(line, entry)) return;
  }
}

struct KeyPlace {
  Line line;
  Entry entry;
};

std::optional<KeyPlace> FindKey(std::string_view text, const SectionPlace& place, std::string_view key) {
  std::optional<KeyPlace> found;
  ForEachKey(text, place, [&](const Line& line, const Entry& entry) {
    if (SameName(entry.name, key)) found = KeyPlace{line, entry};
    return !found;
  });
  return found;
}

std::string_view LineEnding(std::string_view text) {
  std::size_t newline = text.find('\n');
  return newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

std::string Replace(std::string_view text, std::size_t begin, std::size_t end, std::string_view with) {
  std::string result;
  result.reserve(text.size() - (end - begin) + with.size());
  result.append(text.substr(0, begin)).append(with).append(text.substr(end));
  return result;
}

// A new line at `at`, after the line that ends there; that line gets an
// ending first if it has none (the last line of the file).
std::string InsertLines(std::string_view text, std::size_t at, const std::string& lines) {
  std::string_view ending = LineEnding(text);
  bool needsEnding = at > FirstLine(text) && text[at - 1] != '\n';
  return Replace(text, at, at, (needsEnding ? std::string(ending) : std::string()) + lines);
}

}  // namespace

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
  std::optional<SectionPlace> place = FindSection(text, section);
  if (!place) return std::nullopt;
  std::optional<KeyPlace> found = FindKey(text, *place, key);
  if (!found) return std::nullopt;
  return found->entry.value;
}

std::vector<std::string_view> SectionNames(std::string_view text) {
  std::vector<std::string_view> names;
  Lines lines(text, FirstLine(text));
  Line line;
  while (lines.Next(line)) {
    Entry entry = Classify(text, line);
    if (entry.kind == Kind::Section) names.push_back(entry.name);
  }
  return names;
}

std::vector<std::string_view> KeyNames(std::string_view text, std::string_view section) {
  std::vector<std::string_view> names;
  std::optional<SectionPlace> place = FindSection(text, section);
  if (!place) return names;
  ForEachKey(text, *place, [&](const Line&, const Entry& entry) {
    if (entry.value) names.push_back(entry.name);
    return true;
  });
  return names;
}

std::optional<std::string> SetValue(std::string_view text, std::string_view section, std::string_view key,
                                    std::string_view value) {
  std::string ending(LineEnding(text));
  std::string keyLine = std::string(Trim(key)) + "=" + std::string(value);
  std::optional<SectionPlace> place = FindSection(text, section);
  if (!place) {
    // Appended in place: a literal + a temporary string makes GCC 12 warn
    // falsely at -O3 (-Wrestrict).
    std::string lines = "[";
    lines.append(Trim(section)).append("]").append(ending).append(keyLine).append(ending);
    return InsertLines(text, text.size(), lines);
  }
  std::optional<KeyPlace> found = FindKey(text, *place, key);
  if (!found) return InsertLines(text, place->lastLine.end, keyLine + ending);
  // The key keeps its spelling in the file; only the value changes.
  std::string line = std::string(found->entry.name) + "=" + std::string(value);
  if (text.substr(found->line.begin, found->line.contentEnd - found->line.begin) == line) return std::nullopt;
  return Replace(text, found->line.begin, found->line.contentEnd, line);
}

std::optional<std::string> DeleteKey(std::string_view text, std::string_view section, std::string_view key) {
  std::optional<SectionPlace> place = FindSection(text, section);
  if (!place) return std::nullopt;
  std::optional<KeyPlace> found = FindKey(text, *place, key);
  if (!found) return std::nullopt;
  return Replace(text, found->line.begin, found->line.end, "");
}

std::optional<std::string> DeleteSection(std::string_view text, std::string_view section) {
  std::optional<SectionPlace> place = FindSection(text, section);
  if (!place) return std::nullopt;
  return Replace(text, place->header.begin, place->bodyEnd, "");
}

}  // namespace emu::profile
