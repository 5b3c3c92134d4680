/*
 * Runs the waveform-trace tool as a child process and checks its exit status, standard output,
 * standard error and PNG files. Trace starts the tool, feeds it input from a TempFile and collects
 * the results in a TraceRun. Printed lines are either compared as literal text or turned by Parse
 * into RecordingSurface operations, which must equal those a RecordingWindow records in this
 * process from the same texts. Pictures are compared with the same drawing rendered here through a
 * StandInWindow. The build must define WAVEFORM_TRACE as a string literal that names the tool.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <charconv>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "signal/Numeric.h"
#include "signal/RecordingWindow.h"
#include "signal/StandInWindow.h"
#include "ui/surface/ImageSurface.h"

namespace zoridozo {
namespace {

// A file in the test's temporary directory, removed again at the end.
class TempFile {
 public:
  explicit TempFile(const std::string& contents = "")
      : file_(QString::fromStdString(testing::TempDir()) + "waveform-trace-XXXXXX") {
    // A constructor cannot use the ASSERT macros, because they return from the function, so a
    // failure here is recorded and the test goes on.
    EXPECT_TRUE(file_.open()) << file_.errorString().toStdString();
    EXPECT_EQ(file_.write(contents.data(), static_cast<qint64>(contents.size())),
              static_cast<qint64>(contents.size()));
    // Closed but kept, so that the tool can open it by name on any platform.
    file_.close();
    // The XXXXXX is replaced by a unique part when the file is opened, so the name can be read
    // only after open().
    path_ = file_.fileName().toStdString();
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  QTemporaryFile file_;
  std::string path_;
};

struct TraceRun {
  // Stays -1 when the tool could not be started, so that such a run matches none of the expected
  // statuses.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the tool with these arguments and this standard input; a crash
// counts as status 128.
TraceRun Trace(const std::vector<std::string>& args, const std::string& input = "") {
  // Declared before the process so that the file outlives it. With no input given, the tool reads
  // an empty file and not the standard input of the test.
  TempFile in(input);
  QProcess process;
  process.setStandardInputFile(QString::fromStdString(in.Path()));
  QStringList arguments;
  for (const std::string& arg : args)
    arguments << QString::fromStdString(arg);
  // The arguments go over as a list with no shell between, so an empty text or one with blanks
  // such as " 5 0" arrives as a single argument.
  process.start(QStringLiteral(WAVEFORM_TRACE), arguments);
  TraceRun run;
  // The -1 turns off the time limit. QProcess buffers the output while it waits, so a trace of
  // thousands of lines does not block the tool on a full pipe.
  if (process.waitForFinished(-1)) {
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 128;
  }
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

// A final newline adds no empty line at the end, so the number of lines equals the number of lines
// printed; an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Reads one printed number back, insisting that it is the shortest text of
// that single.
testing::AssertionResult ReadSingle(const std::string& word, float& value) {
  // from_chars ignores the locale and skips no blanks. It stops at the first character it cannot
  // use, so "1x" is caught by end lying before the end of the word.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size()) {
    return testing::AssertionFailure() << "\"" << word << "\" is not a number";
  }
  // to_chars without a precision writes the fewest digits that read back as the same float. "0.10"
  // reads well but prints as "0.1", so it is refused.
  char shortest[32];
  const auto printed = std::to_chars(shortest, shortest + sizeof shortest, value);
  if (std::string(shortest, printed.ptr) != word) {
    return testing::AssertionFailure() << "\"" << word << "\" is not the shortest text of "
                                       << std::string(shortest, printed.ptr);
  }
  return testing::AssertionSuccess();
}

// The operations a printed trace stands for, or a failure naming the bad line.
testing::AssertionResult Parse(const std::string& text,
                               std::vector<RecordingSurface::Operation>& ops, int& warnings) {
  using Kind = RecordingSurface::Kind;
  // The warnings are counted afresh, but operations are appended, so the caller hands in an empty
  // vector.
  warnings = 0;
  for (const std::string& line : Lines(text)) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    RecordingSurface::Operation op{Kind::Clear};
    std::size_t count = 0;
    if (name == "warning") {
      ++warnings;
      continue;
    }
    if (name == "clear") {
      count = 0;
    } else if (name == "scale") {
      op.kind = Kind::Scale;
      count = 4;
    } else if (name == "point" || name == "line") {
      op.kind = name == "point" ? Kind::Point : Kind::Line;
      count = 2;
    } else {
      return testing::AssertionFailure() << "unknown line \"" << line << "\"";
    }
    // Fields are filled in printed order: "scale 0 1 664 -1" sets a = 0, b = 1, c = 664 and d =
    // -1. A point or line sets a and b only, and c and d keep their initial values.
    float* fields[] = {&op.a, &op.b, &op.c, &op.d};
    for (std::size_t n = 0; n < count; ++n) {
      std::string word;
      if (!(words >> word)) return testing::AssertionFailure() << "short line \"" << line << "\"";
      if (auto read = ReadSingle(word, *fields[n]); !read) return read;
    }
    // A word left over after the expected fields is a failure too, so a line must have exactly its
    // own number of fields.
    std::string extra;
    if (words >> extra) return testing::AssertionFailure() << "long line \"" << line << "\"";
    ops.push_back(op);
  }
  return testing::AssertionSuccess();
}

// The 6632 lines are clear, scale and 6630 plotted ones. With x going up by 0.1 from 0, the last
// of these lies at 6629 x 0.1 = 662.9.
TEST(WaveformTrace, DefaultDrawingsPrint6630OperationsAfterClearAndScale) {
  for (const auto& [mode, scale, plot] : {std::tuple{"audio", "scale 0 1 664 -1", "point "},
                                          std::tuple{"radio", "scale 0 1 664 -1", "line "},
                                          std::tuple{"am", "scale 0 3 664 -3", "line "}}) {
    const TraceRun run = Trace({mode});
    ASSERT_EQ(run.status, 0) << mode << ": " << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 6632U) << mode;
    EXPECT_EQ(lines[0], "clear");
    EXPECT_EQ(lines[1], scale);
    for (std::size_t n = 2; n < lines.size(); ++n) {
      // rfind with position 0 can match only at the start of the line, which makes it a prefix
      // test. The blank in the prefix keeps a longer word from matching.
      ASSERT_EQ(lines[n].rfind(plot, 0), 0U) << mode << " line " << n << ": " << lines[n];
    }
  }
  const std::vector<std::string> am = Lines(Trace({"am"}).out);
  EXPECT_EQ(am[2], "line 0 0");
  EXPECT_EQ(am[3], "line 0.1 0.08719559");
  EXPECT_EQ(am.back(), "line 662.9 " + am.back().substr(11));
}

// One drawing with its inputs, handed both to the tool and to the window in this process. The
// texts stay strings so that both sides do the reading of numbers themselves.
struct TraceCase {
  const char* name;
  const char* mode;
  float width;
  std::string af, rf, perct;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TraceCase. Without it a failure would show the bytes of the struct.
void PrintTo(const TraceCase& c, std::ostream* out) {
  *out << c.name;
}

class WaveformTraceMatches : public testing::TestWithParam<TraceCase> {};

TEST_P(WaveformTraceMatches, TheDrawing) {
  const TraceCase& c = GetParam();
  // to_chars writes no terminator, so one byte is held back for the zero. Its shortest text reads
  // back as the same float, so the tool draws at exactly the width used here.
  char width[32];
  *std::to_chars(width, width + sizeof width - 1, c.width).ptr = '\0';
  const TraceRun run =
      Trace({c.mode, "--width", width, "--af", c.af, "--rf", c.rf, "--perc", c.perct});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<RecordingSurface::Operation> printed;
  int warnings = 0;
  ASSERT_TRUE(Parse(run.out, printed, warnings));

  // The reference drawing: the same texts go straight into a window whose areas record operations.
  // The mode picks both the drawing to make and the area to read.
  RecordingWindow window(c.width, c.af, c.rf, c.perct);
  const std::string mode = c.mode;
  if (mode == "audio") window.DrawAudioFrequency();
  if (mode == "radio") window.DrawRadioFrequency();
  if (mode == "am") window.DrawModulatedSignal();
  const RecordingSurface& area = mode == "audio"   ? window.AudioArea()
                                 : mode == "radio" ? window.RadioArea()
                                                   : window.ModulatedArea();
  EXPECT_EQ(warnings, window.Warnings());
  // The sizes must agree before the loop, which uses the index of the printed operations on the
  // recorded ones.
  ASSERT_EQ(printed.size(), area.Operations().size());
  for (std::size_t n = 0; n < printed.size(); ++n) {
    ASSERT_EQ(printed[n], area.Operations()[n]) << "operation " << n;
  }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores. In the texts &H marks hexadecimal: &H1F is 31 and &H190 is 400.
INSTANTIATE_TEST_SUITE_P(
    Texts, WaveformTraceMatches,
    testing::Values(TraceCase{"NegativeAudioAtWidth100", "audio", 100, "-50", "400", "80"},
                    TraceCase{"AudioPhaseOverflowStops", "audio", 664, "32400000", "400", "80"},
                    TraceCase{"FrozenCarrier", "radio", 664, "50", "1e8", "80"},
                    TraceCase{"CarrierAtAFractionalWidth", "radio", 37.5F, "50", "&H1F", "80"},
                    TraceCase{"ProductOfTheSines", "am", 300, "50", "400", "0"},
                    TraceCase{"OverflowingSamplesSkipped", "am", 664, "50", "400", "1e-300"},
                    TraceCase{"Warning", "am", 664, "400", "400", "80"},
                    TraceCase{"NoPassAtWidthHalf", "am", 0.5F, "50", "400", "80"},
                    TraceCase{"BlanksAndHex", "am", 2, " 5 0", "&H190", "8 0 %"}),
    [](const testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

// A warning is a normal result with status 0, and neither clear nor scale is printed before it, so
// a picture already drawn would be kept.
TEST(WaveformTrace, WarningIsTheOnlyLineWhenTheFrequenciesAreWrong) {
  const TraceRun run = Trace({"am", "--af", "", "--rf", ""});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "warning\n");
}

// Each input line gives one output line, even an empty one or a last one without a newline.
// Reading stops at the comma in "12,5"; &HFFFF is taken as a signed 16-bit number, -1; D serves as
// an exponent mark, so 1D3 is 1000; &H100000000 needs 33 bits and overflows. Text without a
// number, such as "abc", reads as 0. The line with 1048576 threes shows that long lines are read
// whole.
TEST(WaveformTrace, NumberPrintsWhatEachLineReadsAs) {
  const std::string input =
      "50\n 4 0 0\n80%\n1e999\n&HFFFF\n12,5\n1e-320\n0.1\n\nabc\n1D3\n&H100000000\n" +
      std::string("0.") + std::string(std::size_t{1} << 20, '3') + "\n-0.5";
  const TraceRun run = Trace({"number"}, input);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "50\n400\n80\noverflow\n-1\n12\n1e-320\n0.1\n0\n0\n1000\noverflow\n"
            "0.3333333333333333\n-0.5\n");
}

TEST(WaveformTrace, AreasAreThePictureAreasAsTheWindowShowsThem) {
  const TraceRun run = Trace({"areas"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "AFPic 8 8 664 89 audio #FFE0C0\n"
            "RFPic 8 136 664 89 radio #FFE0C0\n"
            "AMPic 8 264 664 177 am #C0FFC0\n");
  // The list takes no further arguments, so an extra one ends with the same status 2 as the usage
  // errors below.
  EXPECT_EQ(Trace({"areas", "extra"}).status, 2);
}

TEST(WaveformTrace, ButtonsAreTheButtonsAsTheWindowShowsThem) {
  const TraceRun run = Trace({"buttons"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "AFBtn 240 100 257 33\n"
            "RFBtn 240 228 257 33\n"
            "AMBtn 240 448 257 33\n"
            "cmdExit 512 448 153 33\n"
            "cmdAboutProduct 504 100 153 33\n"
            "Command1 504 228 153 33\n");
  EXPECT_EQ(Trace({"buttons", "extra"}).status, 2);
}

// Each picture is two pixels smaller each way than its area in the areas list: 664 x 89 becomes
// 662 x 87, and 664 x 177 becomes 662 x 175.
TEST(WaveformTrace, PngIsThePictureAreaOfTheDrawing) {
  struct Picture {
    const char* mode;
    QSize size;
    // A QRgb holds alpha first, so 0xFFFFE0C0 is the opaque form of the #FFE0C0 that the areas
    // list prints.
    QRgb background;
  };
  for (const Picture p : {Picture{"audio", QSize(662, 87), 0xFFFFE0C0U},
                          Picture{"radio", QSize(662, 87), 0xFFFFE0C0U},
                          Picture{"am", QSize(662, 175), 0xFFC0FFC0U}}) {
    // Serves only as a name for the tool to write to; the destructor removes the picture
    // afterwards.
    TempFile png;
    const TraceRun run = Trace({p.mode, "--png", png.Path()});
    ASSERT_EQ(run.status, 0) << p.mode << ": " << run.err;
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(png.Path()), "PNG")) << p.mode;
    ASSERT_EQ(picture.size(), p.size) << p.mode;

    // The same drawing rendered here, straight into the surface.
    ImageSurface surface(p.size, 1.0, p.background, 0xFF000000U);
    // The drawing is scaled to the full width of 664, the tool's default, although the image has
    // only 662 columns.
    surface.SetWidth(664);
    // One surface can stand for all three areas because each round makes a single drawing.
    StandInWindow window(surface, surface, surface);
    const std::string mode = p.mode;
    if (mode == "audio") window.DrawAudioFrequency();
    if (mode == "radio") window.DrawRadioFrequency();
    if (mode == "am") window.DrawModulatedSignal();
    // Images of different formats do not compare as equal, so both are brought to the same 32-bit
    // format first.
    const QImage want = surface.Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), want) << p.mode;
    // The last pixel of the top row must still show the background, which checks the colour
    // against a fixed value and not only against the other rendering.
    EXPECT_EQ(picture.pixel(661, 0), p.background) << p.mode;
  }
}

TEST(WaveformTrace, ValuesMayBeginWithAMinus) {
  const TraceRun run = Trace({"audio", "--width", "2", "--af", "-50"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out).size(), 13U);
  EXPECT_EQ(Lines(run.out)[4], "point 0.2 -0.017452406");
}

// The size grows with the scale: 662 x 1.5 = 993 and 662 x 2 = 1324 columns. Only the size is
// checked here, not the pixels.
TEST(WaveformTrace, PngAtAScaleFactorHoldsItsDevicePixels) {
  struct Picture {
    const char* scale;
    QSize size;
  };
  // 662 x 87 logical pixels; 130.5 rows round to 131.
  for (const Picture p : {Picture{"1", QSize(662, 87)}, Picture{"1.5", QSize(993, 131)},
                          Picture{"2", QSize(1324, 174)}}) {
    TempFile png;
    const TraceRun run = Trace({"audio", "--png", png.Path(), "--scale", p.scale});
    ASSERT_EQ(run.status, 0) << p.scale << ": " << run.err;
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(png.Path()), "PNG")) << p.scale;
    EXPECT_EQ(picture.size(), p.size) << p.scale;
    // The trace does not depend on the picture.
    EXPECT_EQ(run.out, Trace({"audio"}).out) << p.scale;
  }
}

// The bound itself is still accepted, while 65536.5 is refused below. The surface is cleared and
// scaled, but no point is plotted.
TEST(WaveformTrace, NegativeWidthWithinTheBoundMakesNoPass) {
  const TraceRun run = Trace({"radio", "--width", "-65536"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "clear\nscale 0 1 -65536 -1\n");
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const UsageCase& c, std::ostream* out) {
  *out << c.name;
}

class WaveformTraceRefuses : public testing::TestWithParam<UsageCase> {};

// Standard output must stay empty, so the arguments have to be checked before anything is printed.
TEST_P(WaveformTraceRefuses, WithAUsageLine) {
  const TraceRun run = Trace(GetParam().args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("usage: waveform-trace"), std::string::npos) << run.err;
}

// A picture loses two columns of the width, so width 2 leaves none to write. Width 40000 is within
// the bound of 65536, but at scale 2 its picture would need 39998 x 2 = 79996 columns. The scales
// 0.5 and 4.5 lie just outside the range from 1 to 4.
INSTANTIATE_TEST_SUITE_P(
    Arguments, WaveformTraceRefuses,
    testing::Values(UsageCase{"NoArguments", {}}, UsageCase{"UnknownDrawing", {"bogus"}},
                    UsageCase{"OptionBeforeTheDrawing", {"--width", "664"}},
                    UsageCase{"UnknownOption", {"audio", "--colour", "red"}},
                    UsageCase{"OptionWithoutValue", {"audio", "--af"}},
                    UsageCase{"OptionWithEqualsSign", {"audio", "--af=50"}},
                    UsageCase{"WidthNotANumber", {"audio", "--width", "abc"}},
                    UsageCase{"WidthWithUnit", {"audio", "--width", "664px"}},
                    UsageCase{"WidthInfinite", {"audio", "--width", "inf"}},
                    UsageCase{"WidthNaN", {"audio", "--width", "nan"}},
                    UsageCase{"WidthJustBeyondTheBound", {"audio", "--width", "65536.5"}},
                    UsageCase{"WidthFarBeyondTheBound", {"audio", "--width", "1e30"}},
                    UsageCase{"PictureWithoutPixels", {"am", "--width", "2", "--png", "x.png"}},
                    UsageCase{"PictureTooWide", {"am", "--width", "70000", "--png", "x.png"}},
                    UsageCase{"ScaleWithoutPicture", {"audio", "--scale", "2"}},
                    UsageCase{"ScaleBelowOne", {"audio", "--png", "x.png", "--scale", "0.5"}},
                    UsageCase{"ScaleAboveFour", {"audio", "--png", "x.png", "--scale", "4.5"}},
                    UsageCase{"ScaleNotANumber", {"audio", "--png", "x.png", "--scale", "2x"}},
                    UsageCase{"ScaleNaN", {"audio", "--png", "x.png", "--scale", "nan"}},
                    UsageCase{"PictureTooWideAtTheScale",
                              {"am", "--width", "40000", "--png", "x.png", "--scale", "2"}},
                    UsageCase{"NumberWithArguments", {"number", "50"}}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zoridozo
