/*
 * Carries one run from its options to finished files. The outputs are opened as staged files and
 * the recordings tied to them; then the saver runs, with BeforeTimer writing the frames that have
 * fallen due and AfterTimer writing everything else once the last message is handled. The steps
 * share error_: a callback that fails returns false and leaves the reason there for Run to report.
 * Files are committed only after the whole run has succeeded.
 */
#include "tools/quellix-render/render.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/quellix-render/gif_output.h"
#include "tools/quellix-render/png_output.h"
#include "tools/quellix-render/progress_bar.h"
#include "tools/quellix-render/recording.h"
#include "tools/quellix-render/saver_run.h"
#include "tools/quellix-render/staged_file.h"
#include "tools/quellix-render/state_json.h"
#include "tools/quellix-render/video_output.h"

namespace {

class RenderJob {
 public:
  explicit RenderJob(const RenderOptions& options)
      : options_(options), progress_(options.timerMessages, options.timerPeriodUs) {}

  int Run();

 private:
  bool OpenOutputs();
  bool Open(const std::string& path, StagedFile& file);
  bool OpenRecordings();
  bool BeforeTimer(std::uint32_t elapsedMs);
  bool AfterTimer(std::uint32_t handled);
  bool WriteLastPicture();
  bool WriteFailed(const StagedFile& file, const std::string& path);
  bool Commit(StagedFile& file);
  int Fail(const std::string& message);

  const RenderOptions& options_;
  StagedFile png_, gif_, video_, state_;
  // Declared after the staged files so that it is destroyed before them: closing an unfinished GIF
  // may still write to the stream. The recordings hold references to both writers, so they come
  // later still.
  GifWriter gifWriter_;
  VideoWriter videoWriter_;
  std::vector<Recording> recordings_;
  ProgressBar progress_;
  std::string error_;
};

int RenderJob::Fail(const std::string& message) {
  std::fprintf(stderr, "quellix-render: %s\n", message.c_str());
  return 1;
}

// An empty path means the output was not asked for: that succeeds and leaves the file closed,
// which later steps test with IsOpen.
bool RenderJob::Open(const std::string& path, StagedFile& file) {
  return path.empty() || file.Open(path, error_);
}

// Every output is made before the run, so a file that cannot be written
// stops a long run before it starts.
bool RenderJob::OpenOutputs() {
  // The recordings come last because their headers go to the streams opened before them.
  return Open(options_.pngFile, png_) && Open(options_.stateFile, state_) && Open(options_.gifFile, gif_) &&
         Open(options_.videoFile, video_) && OpenRecordings();
}

bool RenderJob::OpenRecordings() {
  int width = options_.width, height = options_.height;
  const std::uint64_t runMs = RunMilliseconds(options_);
  if (gif_.IsOpen()) {
    if (!gifWriter_.Begin(gif_.Stream(), width, height, options_.fps, error_)) return false;
    recordings_.emplace_back(options_.fps, runMs, gifWriter_);
  }
  if (video_.IsOpen()) {
    // Not null, since the option parser refuses a video name without a known format.
    const VideoFormat& format = *VideoFormatOf(options_.videoFile);
    if (!videoWriter_.Begin(video_.Stream(), format, width, height, options_.fps, error_)) return false;
    recordings_.emplace_back(options_.fps, runMs, videoWriter_);
  }
  return true;
}

bool RenderJob::BeforeTimer(std::uint32_t elapsedMs) {
  for (Recording& recording : recordings_)
    if (!recording.WriteFramesBefore(elapsedMs, error_)) return false;
  return true;
}

bool RenderJob::AfterTimer(std::uint32_t handled) {
  progress_.Update(handled);
  // With 1000 messages asked for, message 999 just goes on and message 1000 writes the outputs.
  return handled < options_.timerMessages || WriteLastPicture();
}

// Right after the last timer message, before the window's teardown blackens it.
bool RenderJob::WriteLastPicture() {
  for (Recording& recording : recordings_)
    if (!recording.Finish(error_)) return false;
  if (png_.IsOpen() && !WriteIndexedPng(png_.Stream(), ScreenPicture(), error_))
    return WriteFailed(png_, options_.pngFile);
  if (state_.IsOpen() && std::fputs(SaverStateJson().c_str(), state_.Stream()) == EOF)
    return WriteFailed(state_, options_.stateFile);
  return true;
}

// The system's reason, when it was the file that refused the bytes.
bool RenderJob::WriteFailed(const StagedFile& file, const std::string& path) {
  // Relies on errno from the failed write, so nothing that may change it should come in between.
  // When the stream has no error, the text the encoder left in error_ stands.
  if (std::ferror(file.Stream())) error_ = "cannot write " + path + ": " + std::strerror(errno);
  return false;
}

bool RenderJob::Commit(StagedFile& file) { return !file.IsOpen() || file.Commit(error_); }

int RenderJob::Run() {
  if (!OpenOutputs()) return Fail(error_);
  TimerCallbacks callbacks{[this](std::uint32_t elapsedMs) { return BeforeTimer(elapsedMs); },
                           [this](std::uint32_t handled, std::uint32_t) { return AfterTimer(handled); }};
  SaverRunResult run = RunSaverHeadless(options_, callbacks);
  // Comes before any message, so that an error starts on a line of its own below the bar.
  progress_.Finish(run.timerMessages);
  // Checked before the message count: a failed callback can also cut the run short, and its reason
  // says more.
  if (!error_.empty()) return Fail(error_);
  if (run.timerMessages < options_.timerMessages)
    return Fail("the saver ended after " + std::to_string(run.timerMessages) + " of " +
                std::to_string(options_.timerMessages) + " timer messages (its entry returned " +
                std::to_string(run.entryResult) + ")");
  // Stops at the first failure, so the files after it are not committed.
  if (!Commit(png_) || !Commit(state_) || !Commit(gif_) || !Commit(video_)) return Fail(error_);
  return 0;
}

}  // namespace

int Render(const RenderOptions& options) { return RenderJob(options).Run(); }
