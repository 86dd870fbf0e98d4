// The renderer's videos as a player reads them, and what it says when it
// cannot write one.
#include <cstdlib>

#include "tests/integration/render/image_readers.h"
#include "tests/integration/render/render_fixture.h"
#include "tests/integration/render/video_reader.h"

namespace {

struct VideoCase {
  std::string file;
  std::string size;
  int width, height;  // of the video
  std::string container;
  AVCodecID codec;
  int fps;
  std::string seconds;
  int frames;
};

// How far the video's frame is from the picture in the mean of each colour
// channel over blocks of 8x8 pixels: lossy 4:2:0 coding blurs single pixels
// but keeps the colours of areas.
struct BlockDifference {
  double mean = 0;
  int largest = 0;
};

BlockDifference CompareBlocks(const IndexedPng& png, const DecodedVideo& video) {
  constexpr int kBlock = 8;
  BlockDifference difference;
  int blocks = 0;
  for (int top = 0; top + kBlock <= video.height; top += kBlock)
    for (int left = 0; left + kBlock <= video.width; left += kBlock)
      for (int channel = 0; channel < 3; ++channel, ++blocks) {
        int shown = 0, drawn = 0;
        for (int y = top; y < top + kBlock; ++y)
          for (int x = left; x < left + kBlock; ++x) {
            std::size_t pixel = std::size_t(y) * std::size_t(video.width) + std::size_t(x);
            shown += video.lastFrame[pixel * 3 + std::size_t(channel)];
            png_color colour = png.palette[png.indices[std::size_t(y) * png.width + std::size_t(x)]];
            drawn += channel == 0 ? colour.red : channel == 1 ? colour.green : colour.blue;
          }
        int blockDifference = std::abs(shown - drawn) / (kBlock * kBlock);
        difference.mean += blockDifference;
        difference.largest = std::max(difference.largest, blockDifference);
      }
  difference.mean /= blocks;
  return difference;
}

TEST_F(RenderTest, VideoHasAFrameEveryFrameTimeInTheScreensColours) {
  const VideoCase cases[] = {
      {"run.webm", "120x90", 120, 90, "matroska,webm", AV_CODEC_ID_VP9, 10, "2", 20},
      // An odd side loses its last line. (Whole seconds are whole timer
      // periods of 15.625 ms, so the run ends on the second.)
      {"run.mp4", "121x91", 120, 90, "mov,mp4,m4a,3gp,3g2,mj2", AV_CODEC_ID_H264, 25, "1", 25},
  };
  for (const VideoCase& c : cases) {
    SCOPED_TRACE(c.file);
    Render({"--size", c.size, "--seconds", c.seconds, "--fps", std::to_string(c.fps), "--video",
            Scratch(c.file), "--png", Scratch("last.png")});
    DecodedVideo video = ReadVideo(Scratch(c.file));
    EXPECT_EQ(video.container, c.container);
    EXPECT_EQ(video.streams, 1);
    EXPECT_EQ(video.codec, c.codec);
    EXPECT_EQ(video.width, c.width);
    EXPECT_EQ(video.height, c.height);
    EXPECT_EQ(av_cmp_q(video.frameRate, AVRational{c.fps, 1}), 0);
    EXPECT_EQ(video.frames, c.frames);
    EXPECT_NEAR(video.seconds, std::stod(c.seconds), 0.002);

    // The last frame is the PNG's picture, as near as a lossy 4:2:0 video comes.
    // (Measured: a mean of 3 and at most 24; the frame before is 65 and 215 away.)
    BlockDifference difference = CompareBlocks(*ReadPng(Scratch("last.png")), video);
    EXPECT_LT(difference.mean, 6);
    EXPECT_LT(difference.largest, 40);
  }
}

TEST_F(RenderTest, SameOptionsGiveTheSameVideo) {
  for (const char* file : {"run.webm", "run.mp4"}) {
    SCOPED_TRACE(file);
    std::vector<std::string> args{"--size", "96x64", "--seconds", "1", "--video", Scratch(file)};
    Render(args);
    std::string first = TempHome::Read(Scratch(file));
    Render(args);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, TempHome::Read(Scratch(file)));
  }
}

// The renderer with the H.264 encoders hidden, as on a system without them.
std::vector<std::string> WithoutH264() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {"LD_PRELOAD=" QUELLIX_HIDE_ENCODER, "QUELLIX_HIDDEN_CODEC=h264",
          // The sanitizers' run-time comes after the preloaded library.
          std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
}

TEST_F(RenderTest, VideoFormatsAreThoseWithAnEncoder) {
  RenderOutcome all = RunRenderer({"--video-formats"}, home_.root());
  EXPECT_EQ(all.exitCode, 0);
  EXPECT_EQ(all.out, ".webm VP9 libvpx-vp9\n.mp4 H.264 libx264\n");
  RenderOutcome some = RunRenderer({"--video-formats"}, home_.root(), WithoutH264());
  EXPECT_EQ(some.exitCode, 0);
  EXPECT_EQ(some.out, ".webm VP9 libvpx-vp9\n");
}

TEST_F(RenderTest, MissingEncoderIsNamedBeforeTheRunAndLeavesNoFile) {
  RenderOutcome outcome = RunRenderer(
      {"--size", "64x48", "--seconds", "1", "--video", Scratch("run.mp4"), "--png", Scratch("last.png")},
      home_.root(), WithoutH264());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err,
            "quellix-render: cannot write .mp4 video: the installed libavcodec has no H.264 encoder (such as "
            "libx264)\n");
  EXPECT_TRUE(std::filesystem::is_empty(home_.root()));
}

}  // namespace
