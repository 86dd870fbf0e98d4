/*
 * Separates a control's text into its shown characters and the position of the first marked one.
 */
#include "platform/emu/dialog/dialog_view.h"

namespace emu {

MnemonicText SplitMnemonic(const std::string& text) {
  MnemonicText result;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A single "&" at the very end is shown.
    if (text[at] == '&' && at + 1 < text.size()) {
      ++at;
      if (text[at] != '&' && result.marked < 0) result.marked = int(result.plain.size());
    }
    result.plain += text[at];
  }
  return result;
}

}  // namespace emu
