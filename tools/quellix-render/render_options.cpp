#include "tools/quellix-render/render_options.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

const char kRenderUsage[] =
    "usage: quellix-render [options]\n"
    "Runs the saver headless on a virtual clock, with the settings of $QUELLIX_HOME\n"
    "(read only), and writes pictures and its state.\n"
    "\n"
    "  --size WxH            the screen, 31x31 to 8192x8192 (default 640x480)\n"
    "  --preview             run as a preview (\"/p\") in a parent window of that size;\n"
    "                        default: full screen (\"/s\")\n"
    "  --start-tick T        tick count when the window is made and first erased,\n"
    "                        0 to 4294967295 (default 0); the random seed is T mod 65536\n"
    "  --timer-period P      timer resolution in ms, 1 to 60000 (default 10): the k-th\n"
    "                        timer message is handled at tick T + k*P\n"
    "  --timer-messages N    run until N timer messages are handled (default 1000)\n"
    "  --seconds S           or run S virtual seconds (N = S*1000/P); S may have\n"
    "                        up to three decimals\n"
    "  --png FILE            the last frame as an 8-bit indexed PNG with the system palette\n"
    "  --gif FILE            an animated GIF, one frame every 1000/F virtual ms, each\n"
    "                        frame with its own colour table\n"
    "  --fps F               GIF frames per virtual second, 1 to 100 (default 25)\n"
    "  --dump-state FILE     the state as JSON, right after the last timer message\n"
    "  --help                this text\n"
    "\n"
    "Options take their value as the next argument or after '='. Files appear only\n"
    "when complete. A progress bar shows on a terminal for long runs.\n"
    "Exit codes: 0 done; 1 the run or an output failed; 2 bad options.\n";

namespace {

using Setter = std::function<std::string(const std::string& value, ParsedOptions& parsed)>;

struct OptionRule {
  bool takesValue;
  Setter set;
};

std::optional<std::uint64_t> ParseUnsigned(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Sets target to the value of text when it is a whole number within the
// bounds; else says what was wrong.
template <typename Number>
std::string SetNumber(const std::string& name, const std::string& text, std::uint64_t low, std::uint64_t high,
                      Number& target) {
  std::optional<std::uint64_t> value = ParseUnsigned(text);
  if (!value || *value < low || *value > high)
    return "--" + name + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
           ", not '" + text + "'";
  target = Number(*value);
  return "";
}

std::string SetSize(const std::string& text, RenderOptions& options) {
  std::size_t x = text.find('x');
  std::optional<std::uint64_t> width = ParseUnsigned(text.substr(0, x));
  std::optional<std::uint64_t> height =
      x == std::string::npos ? std::nullopt : ParseUnsigned(text.substr(x + 1));
  if (!width || !height || *width < kMinSide || *width > kMaxSide || *height < kMinSide || *height > kMaxSide)
    return "--size wants WxH with each side from " + std::to_string(kMinSide) + " to " +
           std::to_string(kMaxSide) + " pixels, not '" + text + "'";
  options.width = int(*width);
  options.height = int(*height);
  return "";
}

// Seconds with up to three decimals, as milliseconds.
std::optional<std::uint64_t> ParseMilliseconds(const std::string& text) {
  std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  if (fraction.size() > 3 || (point != std::string::npos && fraction.empty()) || whole.size() > 12) return {};
  std::optional<std::uint64_t> seconds = ParseUnsigned(whole);
  std::optional<std::uint64_t> thousandths = ParseUnsigned((fraction + "000").substr(0, 3));
  if (!seconds || !thousandths) return {};
  return *seconds * 1000 + *thousandths;
}

std::string SetFile(const std::string& text, std::string& target) {
  target = text;
  return "";
}

std::map<std::string, OptionRule> Rules(std::optional<std::uint64_t>& secondsMs, bool& messagesGiven) {
  using P = ParsedOptions;
  return {
      {"help", {false, [](const std::string&, P& p) { return p.help = true, std::string(); }}},
      {"preview", {false, [](const std::string&, P& p) { return p.options.preview = true, std::string(); }}},
      {"size", {true, [](const std::string& v, P& p) { return SetSize(v, p.options); }}},
      {"start-tick",
       {true, [](const std::string& v,
                 P& p) { return SetNumber("start-tick", v, 0, 0xFFFFFFFF, p.options.startTick); }}},
      {"timer-period",
       {true, [](const std::string& v,
                 P& p) { return SetNumber("timer-period", v, 1, kMaxTimerPeriod, p.options.timerPeriod); }}},
      {"timer-messages",
       {true,
        [&messagesGiven](const std::string& v, P& p) {
          messagesGiven = true;
          return SetNumber("timer-messages", v, 1, 0xFFFFFFFF, p.options.timerMessages);
        }}},
      {"seconds",
       {true,
        [&secondsMs](const std::string& v, P&) {
          secondsMs = ParseMilliseconds(v);
          return secondsMs ? std::string()
                           : "--seconds wants a number of seconds such as 60 or 2.5, not '" + v + "'";
        }}},
      {"fps",
       {true, [](const std::string& v, P& p) { return SetNumber("fps", v, 1, kMaxFps, p.options.fps); }}},
      {"png", {true, [](const std::string& v, P& p) { return SetFile(v, p.options.pngFile); }}},
      {"gif", {true, [](const std::string& v, P& p) { return SetFile(v, p.options.gifFile); }}},
      {"dump-state", {true, [](const std::string& v, P& p) { return SetFile(v, p.options.stateFile); }}},
  };
}

// The run's length from --seconds, and a run short enough that its ticks do
// not come round to the start again.
std::string CheckDuration(std::optional<std::uint64_t> secondsMs, bool messagesGiven,
                          RenderOptions& options) {
  if (secondsMs && messagesGiven) return "give either --timer-messages or --seconds, not both";
  if (secondsMs) {
    std::uint64_t messages = *secondsMs / options.timerPeriod;
    if (messages == 0) return "--seconds is shorter than one timer period";
    if (messages > 0xFFFFFFFF) return "--seconds is too long";
    options.timerMessages = std::uint32_t(messages);
  }
  if (std::uint64_t(options.timerMessages) * options.timerPeriod > 0xFFFFFFFFu)
    return "the run would pass 2^32 ms of virtual time; ask for fewer timer messages";
  return "";
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ignored;
  return a == b ||
         std::filesystem::weakly_canonical(a, ignored) == std::filesystem::weakly_canonical(b, ignored);
}

std::string CheckOutputs(const RenderOptions& options, bool fpsGiven) {
  if (fpsGiven && options.gifFile.empty()) return "--fps is used only with --gif";
  if (SameFile(options.pngFile, options.gifFile) || SameFile(options.pngFile, options.stateFile) ||
      SameFile(options.gifFile, options.stateFile))
    return "two outputs name the same file";
  return "";
}

}  // namespace

ParsedOptions ParseRenderOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  std::optional<std::uint64_t> secondsMs;
  bool messagesGiven = false;
  const std::map<std::string, OptionRule> rules = Rules(secondsMs, messagesGiven);
  std::set<std::string> given;
  auto fail = [&parsed](std::string error) { return parsed.error = std::move(error), parsed; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) return fail("unexpected argument '" + arg + "'; try --help");
    std::size_t equals = arg.find('=');
    std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    auto rule = rules.find(name);
    if (rule == rules.end()) return fail("unknown option --" + name + "; try --help");
    if (!given.insert(name).second) return fail("--" + name + " is given twice");
    std::string value;
    if (!rule->second.takesValue) {
      if (equals != std::string::npos) return fail("--" + name + " takes no value");
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    }
    if (rule->second.takesValue && value.empty()) return fail("--" + name + " needs a value");
    if (std::string error = rule->second.set(value, parsed); !error.empty()) return fail(error);
  }
  if (parsed.help) return parsed;
  if (std::string error = CheckDuration(secondsMs, messagesGiven, parsed.options); !error.empty())
    return fail(error);
  if (std::string error = CheckOutputs(parsed.options, given.count("fps") != 0); !error.empty())
    return fail(error);
  return parsed;
}
