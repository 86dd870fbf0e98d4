// quellix-render: the saver headless on a virtual clock, to pictures and a
// record of its state.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/emu/kernel/termination_signals.h"
#include "tools/quellix-render/render.h"
#include "tools/quellix-render/render_options.h"
#include "tools/quellix-render/video_formats.h"

int main(int argc, char** argv) {
  // An interrupted run, or one over the file-size limit, leaves no temporary file.
  emu::HandleTerminationSignals({SIGXFSZ});
  ParsedOptions parsed = ParseRenderOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.help) {
    std::fputs(kRenderUsage, stdout);
    return 0;
  }
  if (parsed.version) {
    std::printf("quellix-render %s\n", QUELLIX_VERSION);
    return 0;
  }
  if (parsed.listVideoFormats) {
    std::fputs(WritableVideoFormats().c_str(), stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "quellix-render: %s\n", parsed.error.c_str());
    return 2;
  }
  return Render(parsed.options);
}
