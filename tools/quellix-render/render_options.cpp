/*
 * Turns the command line into RenderOptions in two stages. Collect checks only the form of the
 * arguments and fills a map from name to text; Interpret then converts the texts, checks their
 * ranges and writes the fields. The helpers that can refuse return a message, empty when all is
 * well, and the first message ends the parsing. Later checks read fields that earlier steps
 * filled, so the order inside Interpret matters.
 */
#include "tools/quellix-render/render_options.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "tools/quellix-render/video_formats.h"

// The limits and defaults are typed out here, while the checks below use constants such as
// kMinSide and kMaxFps, so a change to one needs the other. CheckOutputs also quotes the first
// line by itself, so that line must make sense alone.
const char kRenderUsage[] =
    "usage: quellix-render [options] --png FILE | --gif FILE | --video FILE | --dump-state FILE ...\n"
    "Runs the saver headless on a virtual clock and writes pictures and its state.\n"
    "\n"
    "  --size WxH            the screen, 31x31 to 8192x8192 (default 640x480)\n"
    "  --preview             run as a preview (\"/p\") in a parent window of that size;\n"
    "                        default: full screen (\"/s\")\n"
    "  --start-tick T        tick count when the window is made and first erased,\n"
    "                        0 to 4294967295 (default 0); the random seed is T mod 65536\n"
    "  --timer-period P      timer resolution in ms, 1 to 60000 with up to three\n"
    "                        decimals (default 15.625, the real platform's clock\n"
    "                        interval): the k-th timer message is handled at tick\n"
    "                        T + floor(k*P)\n"
    "  --timer-messages N    run until N timer messages are handled (default 1000)\n"
    "  --seconds S           or run S virtual seconds (N = floor(S*1000/P)); S may have\n"
    "                        up to three decimals\n"
    "  --png FILE            the last frame as an 8-bit indexed PNG with the system palette\n"
    "  --gif FILE            an animated GIF, one frame every 1000/F virtual ms, each\n"
    "                        frame with its own colour table\n"
    "  --video FILE          a video of the same frames in true colour: FILE.webm (VP9)\n"
    "                        or FILE.mp4 (H.264); an odd side loses its last line\n"
    "  --video-formats       list the video files this build can write, and exit\n"
    "  --fps F               frames per virtual second of the GIF and the video,\n"
    "                        1 to 100 (default 25)\n"
    "  --dump-state FILE     the state as JSON, right after the last timer message\n"
    "  --settings DIR        read the saver's settings from DIR/control.ini and\n"
    "                        nothing else; default: the user's own, as the saver\n"
    "                        reads them ($QUELLIX_HOME, else $XDG_CONFIG_HOME/quellix,\n"
    "                        else ~/.config/quellix). Settings are never written.\n"
    "  --help, --version     say this, or the version, and exit\n"
    "\n"
    "Options take their value as the next argument or after '='. The same options\n"
    "and settings give the same bytes. A file appears only when complete, replacing\n"
    "the old one (the target of a symbolic link); a device, a FIFO or /dev/stdout is\n"
    "written in place. A progress bar shows on a terminal for long runs.\n"
    "Exit codes: 0 done; 1 the run or an output failed; 2 bad options or no output.\n"
    "SIGINT, SIGTERM, SIGHUP and SIGXFSZ remove the unfinished files, then end it.\n";

namespace {

// The options that are numbers, files or switches, by their name after "--".
struct NumberOption {
  const char* name;
  std::uint64_t low, high;
  // A pointer to member lets one function store any row of the table. The field is 32 bits wide,
  // so high must not exceed 0xFFFFFFFF.
  std::uint32_t RenderOptions::*field;
};
constexpr NumberOption kNumberOptions[] = {
    {"start-tick", 0, 0xFFFFFFFF, &RenderOptions::startTick},
    {"timer-messages", 1, 0xFFFFFFFF, &RenderOptions::timerMessages},
    {"fps", 1, kMaxFps, &RenderOptions::fps},
};

struct FileOption {
  const char* name;
  std::string RenderOptions::*field;
};
// A row here makes the option take a value, get stored, count as an output and appear in the
// refusal that names the outputs. The comparison of file names in CheckOutputs has its own list,
// which needs the new field too.
const FileOption kFileOptions[] = {
    {"png", &RenderOptions::pngFile},
    {"gif", &RenderOptions::gifFile},
    {"video", &RenderOptions::videoFile},
    {"dump-state", &RenderOptions::stateFile},
};

const std::set<std::string> kSwitches = {"help", "preview", "version", "video-formats"};

// An option with a value must be found here, by its name or in one of the tables, or Collect
// refuses it as unknown before Interpret sees it.
bool TakesValue(const std::string& name) {
  if (name == "size" || name == "seconds" || name == "settings" || name == "timer-period") return true;
  for (const NumberOption& option : kNumberOptions)
    if (name == option.name) return true;
  for (const FileOption& option : kFileOptions)
    if (name == option.name) return true;
  return false;
}

using Given = std::map<std::string, std::string>;  // name -> value ("" for a switch)

// The options as given, each once, each with a value when it takes one.
std::string Collect(const std::vector<std::string>& args, Given& given) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) return "unexpected argument '" + arg + "'; try --help";
    std::size_t equals = arg.find('=');
    // In "--size=640x480" the equals sign is at 6, so the name is the 4 characters from index 2.
    // Only the first equals sign splits, so a file name may contain more of them.
    std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    bool isSwitch = kSwitches.count(name) != 0;
    if (!isSwitch && !TakesValue(name)) return "unknown option --" + name + "; try --help";
    // Checked before the map is written, since the assignment below would otherwise let the later
    // value replace the earlier one without a word.
    if (given.count(name)) return "--" + name + " is given twice";
    if (isSwitch && equals != std::string::npos) return "--" + name + " takes no value";
    // Taking the next argument also moves i past it, so the loop does not read it as an option. It
    // is taken whatever it looks like: "--png --gif" names a file "--gif". With nothing left to
    // take, the value stays empty and is refused below.
    std::string value = equals != std::string::npos        ? arg.substr(equals + 1)
                        : !isSwitch && i + 1 < args.size() ? args[++i]
                                                           : "";
    if (!isSwitch && value.empty()) return "--" + name + " needs a value";
    given[name] = value;
  }
  return "";
}

// Accepts decimal digits and nothing else: from_chars skips no spaces and takes no plus sign, and
// a minus sign fails for an unsigned type. A number too large for 64 bits sets error, and "12a"
// fails because stop is left at the "a".
std::optional<std::uint64_t> ParseUnsigned(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string SetNumber(const NumberOption& option, const std::string& text, RenderOptions& options) {
  std::optional<std::uint64_t> value = ParseUnsigned(text);
  // Both bounds are allowed values. The check is made on the 64-bit number, before the cast below
  // could cut a large one down to something in range.
  if (!value || *value < option.low || *value > option.high)
    return std::string("--") + option.name + " wants a whole number from " + std::to_string(option.low) +
           " to " + std::to_string(option.high) + ", not '" + text + "'";
  options.*option.field = std::uint32_t(*value);
  return "";
}

std::string SetSize(const std::string& text, RenderOptions& options) {
  std::size_t x = text.find('x');
  // A side that is missing or no number reads as 0, which is out of range.
  const std::uint64_t width = ParseUnsigned(text.substr(0, x)).value_or(0);
  // Without an "x" the height is 0 and the size is refused. "640x480x2" fails as well, because
  // "480x2" is not a number.
  const std::uint64_t height = x == std::string::npos ? 0 : ParseUnsigned(text.substr(x + 1)).value_or(0);
  if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide)
    return "--size wants WxH with each side from " + std::to_string(kMinSide) + " to " +
           std::to_string(kMaxSide) + " pixels, not '" + text + "'";
  options.width = int(width);
  options.height = int(height);
  return "";
}

// A number with up to three decimals, in thousandths (seconds as
// milliseconds, milliseconds as microseconds).
std::optional<std::uint64_t> ParseThousandths(const std::string& text) {
  std::size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  // Twelve digits of whole part keep the result below 10^15, so neither the multiplication below
  // nor the further one by 1000 in SetDuration can overflow 64 bits. A point with nothing after it
  // is refused.
  if (fraction.size() > 3 || (point != std::string::npos && fraction.empty()) || whole.size() > 12) return {};
  std::optional<std::uint64_t> seconds = ParseUnsigned(whole);
  // Padding with zeros and cutting to three digits gives the fraction its place value: "5" becomes
  // "500", so "2.5" yields 2500, and "15.625" yields 15625. An empty whole part, as in ".5", fails
  // to parse.
  std::optional<std::uint64_t> thousandths = ParseUnsigned((fraction + "000").substr(0, 3));
  if (!seconds || !thousandths) return {};
  return *seconds * 1000 + *thousandths;
}

std::string SetTimerPeriod(const std::string& text, RenderOptions& options) {
  std::optional<std::uint64_t> us = ParseThousandths(text);
  if (!us || *us < 1000 || *us > std::uint64_t(kMaxTimerPeriodMs) * 1000)
    return "--timer-period wants milliseconds from 1 to " + std::to_string(kMaxTimerPeriodMs) +
           " with up to three decimals, such as 15.625, not '" + text + "'";
  options.timerPeriodUs = std::uint32_t(*us);
  return "";
}

// The run's length from --seconds, and a run short enough that its ticks do
// not come round to the start again.
std::string SetDuration(const Given& given, RenderOptions& options) {
  // Needs timerPeriodUs to be final, as both the message count and the length check depend on it.
  auto seconds = given.find("seconds");
  if (seconds != given.end()) {
    if (given.count("timer-messages")) return "give either --timer-messages or --seconds, not both";
    std::optional<std::uint64_t> ms = ParseThousandths(seconds->second);
    if (!ms) return "--seconds wants a number of seconds such as 60 or 2.5, not '" + seconds->second + "'";
    // Multiplying before dividing keeps the fraction of the period: 60 seconds at 15.625 ms is
    // 60000 * 1000 / 15625 = 3840 messages. A remainder is dropped, so the run never exceeds the
    // time asked for.
    const std::uint64_t messages = *ms * 1000 / options.timerPeriodUs;
    if (messages == 0) return "--seconds is shorter than one timer period";
    // The clamp keeps a huge count from wrapping round to a small one in the 32-bit cast.
    options.timerMessages = std::uint32_t(std::min<std::uint64_t>(messages, 0xFFFFFFFF));
  }
  // Applies to a length from --timer-messages or the default too, not just to one from --seconds.
  if (RunMilliseconds(options) > 0xFFFFFFFFu)
    return "the run would pass 2^32 ms of virtual time; ask for a shorter one";
  return "";
}

std::string SetSettingsFolder(const Given& given, RenderOptions& options) {
  auto folder = given.find("settings");
  if (folder == given.end()) return "";
  std::error_code failed;
  // The error_code overloads turn a file system failure into the message below instead of an
  // exception. The stored path is absolute, so it no longer depends on the working directory.
  std::filesystem::path absolute = std::filesystem::absolute(folder->second, failed);
  if (failed || !std::filesystem::is_directory(absolute, failed))
    return "--settings wants a folder that exists, not '" + folder->second + "'";
  options.settingsFolder = absolute.string();
  return "";
}

// An empty name is an output that was not asked for, so two of them do not clash. Other names are
// compared with the symbolic links in their existing part resolved, which lets a path through a
// linked folder match the direct one.
bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ignored;
  return a == b ||
         std::filesystem::weakly_canonical(a, ignored) == std::filesystem::weakly_canonical(b, ignored);
}

// The output options, for a refusal that names them all.
std::string OutputOptions() {
  std::string names;
  for (const FileOption& option : kFileOptions)
    names += (names.empty() ? "--" : ", --") + std::string(option.name);
  return names;
}

bool AnyOutput(const RenderOptions& options) {
  for (const FileOption& option : kFileOptions)
    if (!(options.*option.field).empty()) return true;
  return false;
}

std::string CheckOutputs(const Given& given, const RenderOptions& options) {
  // Looks at what was given, not at options.fps, which holds a value even when the option is
  // absent.
  if (given.count("fps") && options.gifFile.empty() && options.videoFile.empty())
    return "--fps is used only with --gif or --video";
  if (!options.videoFile.empty() && !VideoFormatOf(options.videoFile))
    return "--video wants a file ending in " + VideoExtensions() + ", not '" + options.videoFile + "'";
  // The string is built from two pointers, the start of the usage text and its first newline, so
  // just the synopsis line follows the refusal.
  if (!AnyOutput(options))
    return "nothing to write: give at least one of " + OutputOptions() + "\n" +
           std::string(kRenderUsage, std::strchr(kRenderUsage, '\n'));
  const std::string* files[] = {&options.pngFile, &options.gifFile, &options.videoFile, &options.stateFile};
  // Starting j after i compares each pair once, six for the four files, and never a file with
  // itself.
  for (std::size_t i = 0; i < std::size(files); ++i)
    for (std::size_t j = i + 1; j < std::size(files); ++j)
      if (SameFile(*files[i], *files[j])) return "two outputs name the same file";
  return "";
}

// Options that are absent leave their fields at the defaults in RenderOptions. On an error the
// fields set so far stay set, so the options count only when the returned message is empty.
std::string Interpret(const Given& given, RenderOptions& options) {
  options.preview = given.count("preview") != 0;
  for (const FileOption& option : kFileOptions)
    if (auto found = given.find(option.name); found != given.end()) options.*option.field = found->second;
  for (const NumberOption& option : kNumberOptions)
    if (auto found = given.find(option.name); found != given.end())
      if (std::string error = SetNumber(option, found->second, options); !error.empty()) return error;
  if (auto size = given.find("size"); size != given.end())
    if (std::string error = SetSize(size->second, options); !error.empty()) return error;
  if (auto period = given.find("timer-period"); period != given.end())
    if (std::string error = SetTimerPeriod(period->second, options); !error.empty()) return error;
  // Comes after the timer period, by which it divides, and after the number options, which may
  // have set timerMessages.
  if (std::string error = SetDuration(given, options); !error.empty()) return error;
  if (std::string error = SetSettingsFolder(given, options); !error.empty()) return error;
  return CheckOutputs(given, options);
}

}  // namespace

std::uint64_t RunMilliseconds(const RenderOptions& options) {
  // Widening first makes the product 64 bits, enough for any two 32-bit factors. The default 1000
  // messages of 15625 microseconds give 15625 ms.
  return std::uint64_t(options.timerMessages) * options.timerPeriodUs / 1000;
}

ParsedOptions ParseRenderOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Given given;
  parsed.error = Collect(args, given);
  // At most one of the three flags is set, help before version before the format list. Each needs
  // a clean Collect, so "--help --bogus" reports the unknown option.
  parsed.help = parsed.error.empty() && given.count("help");
  parsed.version = parsed.error.empty() && !parsed.help && given.count("version");
  parsed.listVideoFormats =
      parsed.error.empty() && !parsed.help && !parsed.version && given.count("video-formats");
  // Values are not interpreted when one of the flags is set, so "--help --fps 0" still shows the
  // help and needs no output file.
  if (parsed.error.empty() && !parsed.help && !parsed.version && !parsed.listVideoFormats)
    parsed.error = Interpret(given, parsed.options);
  return parsed;
}
