// What the renderer writes: the state record, the PNG and the GIF.
#include <set>

#include "tests/integration/render/image_readers.h"
#include "tests/integration/render/render_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Two runs differ only in the names of their files, so neither those names nor the time of day may
// reach the bytes. The first file must also hold something, or two empty outputs would count as
// equal.
TEST_F(RenderTest, SameOptionsGiveTheSameBytes) {
  auto run = [&](const std::string& name) {
    Render({"--size", "160x120", "--seconds", "3", "--fps", "10", "--png", Scratch(name + ".png"), "--gif",
            Scratch(name + ".gif"), "--dump-state", Scratch(name + ".json")});
  };
  run("first");
  run("second");
  for (const char* suffix : {".png", ".gif", ".json"}) {
    std::string first = TempHome::Read(Scratch(std::string("first") + suffix));
    EXPECT_FALSE(first.empty()) << suffix;
    EXPECT_EQ(first, TempHome::Read(Scratch(std::string("second") + suffix))) << suffix;
  }
}

TEST_F(RenderTest, StateRecordHasTheSchemaAndTheDefaultsValues) {
  nlohmann::ordered_json state = State({"--size", "160x120", "--timer-messages", "300"});
  // ordered_json keeps the keys as they were written, so this checks their order as well as their
  // names.
  EXPECT_EQ(Keys(state), (Strings{"tick", "randomState", "settings", "scene", "palette", "entries"}));
  EXPECT_EQ(state["tick"], 4687);  // floor(300 * 15.625)
  EXPECT_TRUE(state["randomState"].is_number_unsigned());
  // Comparing ordered objects also compares the order of their keys, so the text here must list
  // the settings as the record does.
  EXPECT_EQ(state["settings"], nlohmann::ordered_json::parse(R"({"Vertices": 3, "Change": 18, "Speed": 4,
      "Type": 2, "Effect": 4, "Tweak": 3, "PWProtected": 0, "Shifted": 0})"));

  const auto& scene = state["scene"];
  EXPECT_EQ(Keys(scene),
            (Strings{"vertexCount", "frequencyRange", "vertexSpeed", "drawMode", "mirrored", "colorIndex",
                     "colorStep", "sceneEnd", "paletteTickInterval", "points", "velocities"}));
  EXPECT_EQ(scene["vertexCount"], 3);
  EXPECT_EQ(scene["frequencyRange"], 19);
  EXPECT_EQ(scene["mirrored"], 1);
  EXPECT_EQ(scene["sceneEnd"], 100000);  // the scene began at tick 0
  ASSERT_EQ(scene["points"].size(), 3u);
  ASSERT_EQ(scene["velocities"].size(), 3u);
  // Both bounds are inclusive: a point may lie at 160 on a picture 160 wide. Each velocity
  // component has the size of the Speed setting, 4, and either sign.
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(scene["points"][i][0], 0);
    EXPECT_LE(scene["points"][i][0], 160);
    EXPECT_LE(scene["points"][i][1], 120);
    EXPECT_EQ(std::abs(int(scene["velocities"][i][0])), 4);
    EXPECT_EQ(std::abs(int(scene["velocities"][i][1])), 4);
  }

  const auto& palette = state["palette"];
  EXPECT_EQ(Keys(palette),
            (Strings{"redCounter",      "greenCounter", "blueCounter", "redFrequency",  "greenFrequency",
                     "blueFrequency",   "redPhase",     "greenPhase",  "bluePhase",     "fadePosition",
                     "fadeStep",        "durationMs",   "changeTime",  "nextTickTime",  "frequencyRange",
                     "stripeFrequency", "shifted",      "striped",     "darkeningRamp", "perturbWave",
                     "animate",         "rotateOnly",   "fading",      "currentEffect"}));
  EXPECT_EQ(palette["durationMs"], 3000);
  EXPECT_EQ(palette["frequencyRange"], 19);
  EXPECT_EQ(palette["currentEffect"], 4);
  EXPECT_GT(palette["nextTickTime"], 4657);  // advanced during the last 30..59 ms

  // Each entry is red, green, blue and a flag, in that order; the PNG test below reads the first
  // three by position.
  ASSERT_EQ(state["entries"].size(), 235u);
  for (const auto& entry : state["entries"]) {
    ASSERT_EQ(entry.size(), 4u);
    EXPECT_EQ(entry[3], 1);  // every entry stays animatable
  }
}

// The seed is the start tick's low 16 bits: a tick 65536 later repeats the
// run exactly, one tick later gives another one.
TEST_F(RenderTest, StartTickChoosesTheSeed) {
  Strings run{"--size", "64x48", "--timer-messages", "50"};
  // Works on a copy of the options: they are used three times, and each run must get --start-tick
  // once.
  auto from = [&](const char* tick) {
    Strings args = run;
    args.insert(args.end(), {"--start-tick", tick});
    return State(args);
  };
  nlohmann::ordered_json zero = from("0"), one = from("1"), wrapped = from("65536");
  EXPECT_NE(zero["randomState"], one["randomState"]);
  // 50 * 15.625 is 781.25, rounded down to 781.
  EXPECT_EQ(zero["tick"], 781);
  EXPECT_EQ(wrapped["tick"], 65536 + 781);
  // The records as a whole cannot be equal, because their ticks differ by 65536. Only parts that
  // hold no absolute time are compared.
  EXPECT_EQ(zero["randomState"], wrapped["randomState"]);
  EXPECT_EQ(zero["scene"]["points"], wrapped["scene"]["points"]);
  EXPECT_EQ(zero["entries"], wrapped["entries"]);
}

// 1.5 s at 20 ms a message is 75 messages, and 1000 + 75 * 20 gives tick 2500. Both ways of giving
// the length must lead to the same whole record.
TEST_F(RenderTest, SecondsCountTimerPeriods) {
  Strings common{"--size", "64x48", "--start-tick", "1000", "--timer-period", "20"};
  Strings bySeconds = common, byMessages = common;
  bySeconds.insert(bySeconds.end(), {"--seconds", "1.5"});
  byMessages.insert(byMessages.end(), {"--timer-messages", "75"});
  nlohmann::ordered_json state = State(bySeconds);
  EXPECT_EQ(state["tick"], 2500);
  EXPECT_EQ(state, State(byMessages));
}

// The k-th timer message at the start + floor(k * period).
TEST_F(RenderTest, AFractionalTimerPeriodKeepsItsPace) {
  struct Case {
    Strings period;
    Strings length;
    int tick;
  } cases[] = {
      {{}, {"--seconds", "1"}, 1000 + 1000},  // 64 messages of the default 15.625 ms
      {{"--timer-period", "15.625"}, {"--timer-messages", "3"}, 1000 + 46},
      {{"--timer-period", "2.5"}, {"--timer-messages", "3"}, 1000 + 7},
  };
  for (const Case& c : cases) {
    Strings args{"--size", "64x48", "--start-tick", "1000"};
    args.insert(args.end(), c.period.begin(), c.period.end());
    args.insert(args.end(), c.length.begin(), c.length.end());
    // The last argument is the run's length, which labels a failure.
    EXPECT_EQ(State(args)["tick"], c.tick) << args.back();
  }
}

TEST_F(RenderTest, PngIsTheScreenInSystemPaletteIndices) {
  // One run writes both files, so the record's colours are those in force when the picture was
  // taken.
  nlohmann::ordered_json state = State({"--size", "200x150", "--seconds", "2", "--png", Scratch("last.png")});
  std::unique_ptr<IndexedPng> png = ReadPng(Scratch("last.png"));
  EXPECT_EQ(png->width, 200u);
  EXPECT_EQ(png->height, 150u);
  EXPECT_EQ(png->bitDepth, 8);
  EXPECT_EQ(png->colorType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(png->palette.size(), 256u);
  auto same = [](png_color c, int r, int g, int b) { return c.red == r && c.green == g && c.blue == b; };
  EXPECT_TRUE(same(png->palette[0], 0, 0, 0));
  EXPECT_TRUE(same(png->palette[255], 255, 255, 255));

  // Every colour drawn is black or one of the saver's palette entries as shown now.
  std::set<std::vector<int>> shown;
  // The flag is dropped and the position forgotten: a pixel's colour has to be among the entries,
  // but not at a given place.
  for (const auto& e : state["entries"]) shown.insert({int(e[0]), int(e[1]), int(e[2])});
  std::set<int> used(png->indices.begin(), png->indices.end());
  // Without this an all-black picture would pass, as the loop below skips index 0.
  EXPECT_GT(used.size(), 20u);
  for (int index : used) {
    if (index == 0) continue;
    // Windows keeps the first and last ten of the 256 system entries for its static colours, which
    // leaves 10 to 245 for a program's own.
    EXPECT_TRUE(index >= 10 && index <= 245) << index;
    png_color c = png->palette[std::size_t(index)];
    EXPECT_TRUE(shown.count({c.red, c.green, c.blue})) << "index " << index;
  }
}

// The length is an option and its value, passed on as they are; the last field is the sum of all
// frame delays, in hundredths of a second.
struct GifCase {
  std::vector<std::string> length;
  int fps;
  int frames;
  int totalCentiseconds;
};

TEST_F(RenderTest, GifHasAFrameEveryFrameTimeEachWithItsOwnColours) {
  // Frames are length times rate: 2 s at 30 a second is 60. Their 200 hundredths make 3.33 each,
  // which a GIF cannot store, so whole delays must be mixed to reach the sum. Two messages last
  // 31.25 ms, less than the 100 ms of one frame at 10 a second, yet one frame is still due.
  const GifCase cases[] = {
      {{"--seconds", "2"}, 10, 20, 200},
      {{"--seconds", "2"}, 30, 60, 200},       // delays of 3 and 4 hundredths keep the pace
      {{"--timer-messages", "2"}, 10, 1, 10},  // shorter than a frame: the last picture
  };
  for (const GifCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.length[1]);
    Strings args{"--size", "120x90",           "--fps", std::to_string(c.fps),
                 "--gif",  Scratch("run.gif"), "--png", Scratch("last.png")};
    args.insert(args.end(), c.length.begin(), c.length.end());
    Render(args);
    GifFile gif = ReadGif(Scratch("run.gif"));
    EXPECT_EQ(gif->SWidth, 120);
    EXPECT_EQ(gif->SHeight, 90);
    // Fatal, because the last frame is looked up by this count below.
    ASSERT_EQ(gif->ImageCount, c.frames);
    int total = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
      const GifImageDesc& frame = gif->SavedImages[i].ImageDesc;
      // Each frame covers the whole picture rather than just the part that changed, so the last
      // one can be compared with the PNG alone.
      EXPECT_EQ(frame.Width * frame.Height, 120 * 90);
      ASSERT_NE(frame.ColorMap, nullptr);
      EXPECT_EQ(frame.ColorMap->ColorCount, 256);
      // A frame without a control block counts as -1 here and so spoils the sum.
      total += GifDelay(gif.get(), i);
    }
    EXPECT_EQ(total, c.totalCentiseconds);

    // The last frame is the PNG's picture.
    std::unique_ptr<IndexedPng> png = ReadPng(Scratch("last.png"));
    const SavedImage& last = gif->SavedImages[gif->ImageCount - 1];
    // Both hold one index a pixel, row after row from the top, so they compare directly. Equal
    // indices could still show other colours, so the palettes are compared next.
    EXPECT_TRUE(std::equal(png->indices.begin(), png->indices.end(), last.RasterBits));
    for (int i = 0; i < 256; ++i) {
      const GifColorType& color = last.ImageDesc.ColorMap->Colors[i];
      png_color expected = png->palette[std::size_t(i)];
      ASSERT_TRUE(color.Red == expected.red && color.Green == expected.green && color.Blue == expected.blue)
          << i;
    }
  }
}

// Finds the application block by which a GIF asks to be repeated. The length is tested before the
// bytes are read, since they carry no terminating zero. Only the name is looked at, not the number
// of repeats.
bool HasLoopExtension(const ExtensionBlock* blocks, int count) {
  for (int i = 0; i < count; ++i)
    if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
        std::string(reinterpret_cast<const char*>(blocks[i].Bytes), 11) == "NETSCAPE2.0")
      return true;
  return false;
}

TEST_F(RenderTest, GifColoursMoveAndTheAnimationLoops) {
  Render({"--size", "64x48", "--seconds", "1", "--gif", Scratch("run.gif")});
  GifFile gif = ReadGif(Scratch("run.gif"));
  // With no --fps given, one second makes 25 frames, so a frame lasts 40 ms.
  ASSERT_EQ(gif->ImageCount, 25);
  auto colours = [&](int frame) {
    const ColorMapObject* map = gif->SavedImages[frame].ImageDesc.ColorMap;
    std::vector<int> bytes;
    for (int i = 0; i < map->ColorCount; ++i)
      bytes.insert(bytes.end(), {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return bytes;
  };
  // 80 ms apart: the palette advances at least every 59 ms.
  EXPECT_NE(colours(0), colours(2));
  // A second pair, 480 ms apart, shows that the colours still move in the later half of the run.
  EXPECT_NE(colours(12), colours(24));
  const SavedImage& first = gif->SavedImages[0];
  // giflib attaches the extensions that precede an image to that image, so one at the head of the
  // file is found with the first frame.
  EXPECT_TRUE(HasLoopExtension(first.ExtensionBlocks, first.ExtensionBlockCount));
}

// The scene does not know whether it runs full screen or as a preview of the
// same size.
TEST_F(RenderTest, PreviewOfTheScreensSizeDrawsTheSame) {
  Strings run{"--size", "100x80", "--seconds", "2", "--png", Scratch("shown.png")};
  nlohmann::ordered_json fullScreen = State(run);
  // Read before the second run, which writes to the same name.
  std::string fullScreenPng = TempHome::Read(Scratch("shown.png"));
  run.push_back("--preview");
  EXPECT_EQ(State(run), fullScreen);
  EXPECT_EQ(TempHome::Read(Scratch("shown.png")), fullScreenPng);
}

}  // namespace
