/*
 * Turns the text of a resource script into lists of icons, strings and dialogs by recursive
 * descent. The lexer hands over one token at a time and collects #define lines on the way; the
 * parser holds one token of look-ahead, which its steps test or consume. A defined name is
 * expanded only where a style uses it, by a nested parser over the define's body with a copy of
 * the defines met so far. The first thing that does not fit throws an Error with a line number, so
 * a partial script is not returned.
 */
#include "res/generator/rc_script.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

namespace rc {
namespace {

enum class Kind { Word, Number, String, Comma, Bar, End };

// A default token is the end of the script.
struct Token {
  Kind kind = Kind::End;
  std::string text;  // a word's name or a string's value
  long long number = 0;
  int line = 0;
};

// The body stays unparsed until a style names it; the line lets errors inside the body point at
// the #define.
struct Define {
  std::string body;
  int line = 0;
};
using Defines = std::map<std::string, Define>;

// Splits a script into tokens; #define lines are collected, not tokenised.
class Lexer {
 public:
  Lexer(std::string_view text, int firstLine, Defines defines)
      : defines(std::move(defines)), text_(text), line_(firstLine) {}

  // Grows as Next() passes #define lines, so a name is known only after the line that defines it.
  // A later #define of the same name replaces the earlier one.
  Defines defines;

  // At the end of the text this returns Kind::End, and does so again on every further call.
  Token Next() {
    SkipBlanksAndComments();
    Token token;
    token.line = line_;
    if (pos_ >= text_.size()) return token;
    char c = text_[pos_];
    if (c == ',' || c == '|') {
      ++pos_;
      token.kind = c == ',' ? Kind::Comma : Kind::Bar;
    } else if (c == '"') {
      token.kind = Kind::String;
      token.text = ReadString();
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
      token.kind = Kind::Number;
      token.number = ReadNumber();
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      token.kind = Kind::Word;
      token.text = ReadWord();
    } else {
      throw Error(line_, std::string("unexpected character '") + c + "'");
    }
    return token;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_;
  // Cleared by the first token of a line and set again by the next newline outside a block
  // comment, so a '#' behind a token is refused as an unexpected character.
  bool atLineStart_ = true;

  void SkipBlanksAndComments() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
        atLineStart_ = true;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "//") {
        // The newline is left for the first branch to count. When there is none, find gives npos
        // and the comment runs to the end of the text.
        pos_ = std::min(text_.find('\n', pos_), text_.size());
      } else if (text_.substr(pos_, 2) == "/*") {
        std::size_t close = text_.find("*/", pos_ + 2);
        if (close == std::string_view::npos) throw Error(line_, "comment is not closed");
        // The jump to the end of the comment passes over its newlines, so they are counted here.
        for (std::size_t i = pos_; i < close; ++i) line_ += text_[i] == '\n';
        pos_ = close + 2;
      } else if (c == '#' && atLineStart_) {
        ReadDirective();
      } else {
        atLineStart_ = false;
        return;
      }
    }
  }

  void ReadDirective() {
    std::size_t end = std::min(text_.find('\n', pos_), text_.size());
    std::string_view directive = text_.substr(pos_, end - pos_);
    pos_ = end;
    if (directive.substr(0, 8) != "#define ") throw Error(line_, "only #define is understood");
    std::string_view rest = directive.substr(8);
    std::size_t nameEnd = rest.find(' ');
    if (nameEnd == std::string_view::npos) throw Error(line_, "#define without a value");
    // The first space ends the name and the rest of the line is the body: "#define A 0x10 | B"
    // stores "0x10 | B" under A.
    defines[std::string(rest.substr(0, nameEnd))] = Define{std::string(rest.substr(nameEnd + 1)), line_};
  }

  // Starts on the opening quote and leaves pos_ behind the closing one.
  std::string ReadString() {
    std::string value;
    ++pos_;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n') throw Error(line_, "string is not closed");
      char c = text_[pos_++];
      if (c == '"') {
        if (pos_ < text_.size() && text_[pos_] == '"') {
          value += '"';  // "" stands for one quote
          ++pos_;
          continue;
        }
        return value;
      }
      if (c == '\\')
        value += ReadEscape();
      else
        value += c;
    }
  }

  char ReadEscape() {
    // A backslash at the very end of the text yields '\0' here and so ends in the unknown-escape
    // error.
    char c = pos_ < text_.size() ? text_[pos_++] : '\0';
    switch (c) {
      case 'n':
        return '\n';
      case 't':
        return '\t';
      case 'r':
        return '\r';
      case '\\':
        return '\\';
      case '"':
        return '"';
      default:
        throw Error(line_, std::string("unknown escape \\") + c);
    }
  }

  long long ReadNumber() {
    const char* start = text_.data() + pos_;
    char* end = nullptr;
    // Base 0 reads 0x10 as 16 and 010 as 8. A '-' without digits converts nothing and leaves end
    // at start.
    long long value = std::strtoll(start, &end, 0);
    if (end == start) throw Error(line_, "number expected");
    pos_ += end - start;
    while (pos_ < text_.size() && (text_[pos_] == 'L' || text_[pos_] == 'U')) ++pos_;
    return value;
  }

  std::string ReadWord() {
    std::size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
      ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }
};

class Parser {
 public:
  // `depth` counts the #define expansions that this parser is inside of.
  Parser(std::string_view text, int firstLine, Defines defines, int depth)
      : lexer_(text, firstLine, std::move(defines)), depth_(depth) {
    // Loads the first token, since the parsing steps look at token_ before they read on.
    Advance();
  }

  Script Parse() {
    Script script;
    while (token_.kind != Kind::End) {
      // A string table is the one statement that has no number in front.
      if (IsWord("STRINGTABLE")) {
        ParseStringTable(script);
        continue;
      }
      int id = ExpectId();
      if (IsWord("ICON")) {
        Advance();
        script.icons.push_back({id, Expect(Kind::String).text});
      } else if (IsWord("DIALOG")) {
        Advance();
        script.dialogs.push_back(ParseDialog(id));
      } else if (IsWord("RT_MANIFEST")) {
        Advance();  // the Windows program's own: nothing for the tables
        Expect(Kind::String);
      } else {
        Fail("ICON, DIALOG or RT_MANIFEST expected");
      }
    }
    return script;
  }

 private:
  Lexer lexer_;
  int depth_;
  Token token_;
  std::set<int> stringIds_;

  void Advance() { token_ = lexer_.Next(); }
  bool IsWord(const char* word) const { return token_.kind == Kind::Word && token_.text == word; }
  [[noreturn]] void Fail(const std::string& message) const { throw Error(token_.line, message); }

  Token Expect(Kind kind) {
    if (token_.kind != kind) Fail(kind == Kind::String ? "string expected" : "number or ',' expected");
    // Copied because Advance() overwrites token_.
    Token taken = token_;
    Advance();
    return taken;
  }

  void ExpectWord(const char* word) {
    if (!IsWord(word)) Fail(std::string(word) + " expected");
    Advance();
  }

  int ExpectId() {
    long long id = Expect(Kind::Number).number;
    // Besides the 16-bit numbers 0 to 65535, -1 is let through.
    if (id < -1 || id > 0xFFFF) Fail("resource number out of range");
    return static_cast<int>(id);
  }

  int ExpectMeasure() {
    long long value = Expect(Kind::Number).number;
    if (value < -32768 || value > 32767) Fail("measure out of range");
    return static_cast<int>(value);
  }

  void SkipComma() {
    if (token_.kind == Kind::Comma) Advance();
  }

  void ParseStringTable(Script& script) {
    Advance();
    ExpectWord("BEGIN");
    // A missing END cannot loop for ever: ExpectId fails at the end of the script.
    while (!IsWord("END")) {
      int id = ExpectId();
      // The set belongs to the parser, not to one table, so an id repeated in a second STRINGTABLE
      // is refused too.
      if (!stringIds_.insert(id).second) Fail("string " + std::to_string(id) + " is defined twice");
      SkipComma();
      script.strings.push_back({id, Expect(Kind::String).text});
    }
    Advance();
  }

  void ExpectMeasures(int& x, int& y, int& cx, int& cy) {
    int* measures[] = {&x, &y, &cx, &cy};
    for (int i = 0; i < 4; ++i) {
      if (i > 0) Expect(Kind::Comma);
      *measures[i] = ExpectMeasure();
    }
  }

  Dialog ParseDialog(int id) {
    Dialog dialog;
    dialog.id = id;
    ExpectMeasures(dialog.x, dialog.y, dialog.cx, dialog.cy);
    // The clauses may come in any order or be left out, and a repeated one replaces the earlier
    // value.
    while (!IsWord("BEGIN")) {
      if (IsWord("STYLE")) {
        Advance();
        dialog.style = ParseStyle();
      } else if (IsWord("CAPTION")) {
        Advance();
        dialog.caption = Expect(Kind::String).text;
      } else if (IsWord("FONT")) {
        Advance();
        dialog.pointSize = ExpectMeasure();
        Expect(Kind::Comma);
        dialog.fontName = Expect(Kind::String).text;
      } else {
        Fail("STYLE, CAPTION, FONT or BEGIN expected");
      }
    }
    Advance();
    while (!IsWord("END")) dialog.controls.push_back(ParseControl());
    Advance();
    return dialog;
  }

  Control ParseControl() {
    ExpectWord("CONTROL");
    Control control;
    control.text = Expect(Kind::String).text;
    Expect(Kind::Comma);
    control.id = ExpectId();
    Expect(Kind::Comma);
    control.className = Expect(Kind::String).text;
    Expect(Kind::Comma);
    control.style = ParseStyle();
    Expect(Kind::Comma);
    ExpectMeasures(control.x, control.y, control.cx, control.cy);
    return control;
  }

  // A style is numbers and defined names joined by '|'.
  std::uint32_t ParseStyle() {
    std::uint32_t style = StyleTerm();
    while (token_.kind == Kind::Bar) {
      Advance();
      style |= StyleTerm();
    }
    return style;
  }

  std::uint32_t StyleTerm() {
    // Only the low 32 bits are kept, so -1 gives 0xFFFFFFFF.
    if (token_.kind == Kind::Number) return static_cast<std::uint32_t>(Expect(Kind::Number).number);
    if (token_.kind != Kind::Word) Fail("style expected");
    auto found = lexer_.defines.find(token_.text);
    if (found == lexer_.defines.end()) Fail("unknown name " + token_.text);
    // Copied before Advance(), which may read a #define of the same name and replace the stored
    // body.
    Define define = found->second;
    Advance();
    return ExpandDefine(define);
  }

  // With B defined as 0x2 and A as 0x10 | B, the style A gives 0x12: the nested parser for A's
  // body starts another for B's.
  std::uint32_t ExpandDefine(const Define& define) {
    // A define that names itself would recurse without end. Sixteen nested expansions are allowed;
    // the next one throws.
    if (depth_ >= 16) throw Error(define.line, "#define nests too deeply");
    Parser inner(define.body, define.line, lexer_.defines, depth_ + 1);
    std::uint32_t style = inner.ParseStyle();
    // ParseStyle stops at the first token that cannot continue a style, so leftovers such as a
    // comma are caught here.
    if (inner.token_.kind != Kind::End) throw Error(define.line, "#define value is not a style");
    return style;
  }
};

}  // namespace

// Parsing starts with no names defined, so a name used in a style has to be defined in the script
// itself.
Script ParseScript(std::string_view text) { return Parser(text, 1, {}, 0).Parse(); }

}  // namespace rc
