// A parameterised case's test name from the words that describe it ("Change 0,
// random" is Change0Random): short and the same on every build, where
// GoogleTest would otherwise print the value's bytes.
#pragma once

#include <cctype>
#include <string>

inline std::string CaseName(const std::string& words) {
  std::string name;
  bool wordStart = true;
  for (char c : words) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\'') continue;  // "the dialog's" is TheDialogs
    if (!std::isalnum(u)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? char(std::toupper(u)) : c;
    wordStart = false;
  }
  return name;
}

// The name generator of a suite whose cases carry their description in `what`.
struct NamedByWhat {
  template <class Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.param.what);
  }
};
