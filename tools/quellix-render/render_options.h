// The renderer's command line: what to run and what to write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RenderOptions {
  int width = 640;
  int height = 480;
  std::uint32_t startTick = 0;
  // The timer resolution in microseconds, by default the real platform's
  // 15.625 ms: the k-th timer message comes at startTick + floor(k * period) ms.
  std::uint32_t timerPeriodUs = 15625;
  std::uint32_t timerMessages = 1000;  // the run ends right after this many
  bool preview = false;                // "/p" inside a parent window of the screen's size, else "/s"
  std::string pngFile;                 // empty: not written
  std::string gifFile;
  std::string videoFile;  // .webm or .mp4
  std::uint32_t fps = 25;
  std::string stateFile;
  std::string settingsFolder;  // empty: the user's own settings, where the saver reads them
};

struct ParsedOptions {
  RenderOptions options;
  bool help = false;
  bool version = false;
  bool listVideoFormats = false;
  std::string error;  // empty: the command line was good
};

// Virtual milliseconds from the start to the last timer message.
std::uint64_t RunMilliseconds(const RenderOptions& options);

// args: the arguments after the program's name.
ParsedOptions ParseRenderOptions(const std::vector<std::string>& args);

extern const char kRenderUsage[];

// The limits the options are checked against, for the help text and the tests.
constexpr int kMinSide = 31;  // a smaller screen puts the cursor at 0, 0 into the saver's refusing corner
constexpr int kMaxSide = 8192;
constexpr std::uint32_t kMaxTimerPeriodMs = 60000;
constexpr std::uint32_t kMaxFps = 100;  // GIF delays are whole hundredths of a second
