// waveform-trace: runs one of the program's drawings without a window and
// prints every surface operation it makes, or reads texts the way the text
// boxes do. A developer tool; the program itself has no command line.

#include <QtGui/qrgb.h>
#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "signal/ButtonPlaces.h"
#include "signal/Numeric.h"
#include "signal/PicturePlaces.h"
#include "signal/RecordingSurface.h"
#include "signal/RecordingWindow.h"
#include "ui/surface/ImageSurface.h"

namespace {

using zoridozo::RecordingSurface;
using zoridozo::RecordingWindow;

constexpr std::string_view Usage =
    "usage: waveform-trace audio|radio|am [--width W] [--af TEXT] [--rf TEXT] [--perc TEXT] "
    "[--png FILE [--scale S]]\n"
    "       waveform-trace number < texts\n"
    "       waveform-trace areas\n"
    "       waveform-trace buttons\n"
    "W is a number from -65536 to 65536 (default 664; with --png from 3);\n"
    "S is the device pixel ratio of the picture, from 1 to 4 (default 1), with\n"
    "W x S at most 65536; the texts default to \"50\", \"400\" and \"80\".\n";

// A drawing makes about ten passes, and prints about ten lines, per unit of
// width: at this bound that is 655,000 operations (some 20 MB of text), and a
// picture this wide is already 45 MB. Far wider runs would only exhaust memory.
constexpr double LargestWidth = 65536;
// A picture at a scale factor S has S x S as many pixels; the same bound then
// holds for its width in device pixels.
constexpr double LargestScale = 4;

enum class Mode { Audio, Radio, Modulated };

struct Options {
  Mode mode = Mode::Audio;
  float width = zoridozo::PictureWidth;
  std::string af = "50";
  std::string rf = "400";
  std::string perct = "80";
  std::optional<std::string> png;
  double scale = 1;
};

int UsageError(std::string_view why) {
  std::cerr << "waveform-trace: " << why << "\n" << Usage;
  return 2;
}

// The whole word must be a finite decimal number within the bound.
std::optional<float> ParseWidth(std::string_view word) {
  double width = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), width);
  if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(width) ||
      std::fabs(width) > LargestWidth) {
    return std::nullopt;
  }
  return static_cast<float>(width);
}

// The whole word must be a decimal number from 1 to LargestScale.
std::optional<double> ParseScale(std::string_view word) {
  double scale = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), scale);
  if (error != std::errc{} || end != word.data() + word.size() ||
      !(scale >= 1 && scale <= LargestScale)) {
    return std::nullopt;
  }
  return scale;
}

// Returns the exit status of a usage error, or 0 when `options` is complete.
int ParseOptions(int argc, char** argv, Options& options) {
  const std::string_view mode = argv[1];
  if (mode == "audio") {
    options.mode = Mode::Audio;
  } else if (mode == "radio") {
    options.mode = Mode::Radio;
  } else if (mode == "am") {
    options.mode = Mode::Modulated;
  } else {
    return UsageError("unknown drawing \"" + std::string(mode) + "\"");
  }
  bool scaled = false;
  for (int at = 2; at < argc; at += 2) {
    const std::string_view name = argv[at];
    if (at + 1 >= argc) return UsageError(std::string(name) + " needs a value");
    // The word after an option is always its value, so "--af -50" works.
    const std::string value = argv[at + 1];
    if (name == "--width") {
      const std::optional<float> width = ParseWidth(value);
      if (!width) return UsageError("the width must be a finite number from -65536 to 65536");
      options.width = *width;
    } else if (name == "--af") {
      options.af = value;
    } else if (name == "--rf") {
      options.rf = value;
    } else if (name == "--perc") {
      options.perct = value;
    } else if (name == "--png") {
      options.png = value;
    } else if (name == "--scale") {
      const std::optional<double> scale = ParseScale(value);
      if (!scale) return UsageError("the scale must be a number from 1 to 4");
      options.scale = *scale;
      scaled = true;
    } else {
      return UsageError("unknown option \"" + std::string(name) + "\"");
    }
  }
  if (options.png && !(std::lround(options.width) >= 3)) {
    return UsageError("--png needs a width from 3 to 65536");
  }
  if (scaled && !options.png) return UsageError("--scale needs --png");
  if (std::lround(options.width) * options.scale > LargestWidth) {
    return UsageError("the picture is wider than 65536 device pixels");
  }
  return 0;
}

// The shortest text that reads back to the same value.
template <class Number>
std::string_view Shortest(Number value, std::array<char, 32>& buffer) {
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

void Print(const RecordingSurface::Operation& op, std::string& out) {
  std::array<char, 32> buffer{};
  auto number = [&](float value) {
    out += ' ';
    out += Shortest(value, buffer);
  };
  switch (op.kind) {
    case RecordingSurface::Kind::Clear:
      out += "clear";
      break;
    case RecordingSurface::Kind::Scale:
      out += "scale";
      number(op.a);
      number(op.b);
      number(op.c);
      number(op.d);
      break;
    case RecordingSurface::Kind::Point:
      out += "point";
      number(op.a);
      number(op.b);
      break;
    case RecordingSurface::Kind::Line:
      out += "line";
      number(op.a);
      number(op.b);
      break;
  }
  out += '\n';
}

const zoridozo::PicturePlace& PictureOf(Mode mode) {
  switch (mode) {
    case Mode::Audio:
      return zoridozo::AudioPicture;
    case Mode::Radio:
      return zoridozo::RadioPicture;
    case Mode::Modulated:
      break;
  }
  return zoridozo::ModulatedPicture;
}

// Replays the operations into a picture area of the main window's kind: outer
// width W, a one-pixel border on each side, so (W - 2) x (height - 2)
// drawable, in logical pixels; the picture holds its device pixels at the
// scale factor.
bool WritePicture(const Options& options, const RecordingSurface& area) {
  const zoridozo::PicturePlace& kind = PictureOf(options.mode);
  const QSize drawable(static_cast<int>(std::lround(options.width)) - 2, kind.HeightPixels() - 2);
  zoridozo::ImageSurface picture(drawable, options.scale, kind.background, qRgb(0, 0, 0));
  picture.SetWidth(options.width);
  for (const RecordingSurface::Operation& op : area.Operations()) {
    switch (op.kind) {
      case RecordingSurface::Kind::Clear:
        picture.Clear();
        break;
      case RecordingSurface::Kind::Scale:
        picture.SetScale(op.a, op.b, op.c, op.d);
        break;
      case RecordingSurface::Kind::Point:
        picture.PlotPoint(op.a, op.b);
        break;
      case RecordingSurface::Kind::Line:
        picture.LineTo(op.a, op.b);
        break;
    }
  }
  return picture.Image().save(QString::fromStdString(*options.png), "PNG");
}

int Trace(const Options& options) {
  RecordingWindow window(options.width, options.af, options.rf, options.perct);
  RecordingSurface* area = nullptr;
  switch (options.mode) {
    case Mode::Audio:
      window.DrawAudioFrequency();
      area = &window.AudioArea();
      break;
    case Mode::Radio:
      window.DrawRadioFrequency();
      area = &window.RadioArea();
      break;
    case Mode::Modulated:
      window.DrawModulatedSignal();
      area = &window.ModulatedArea();
      break;
  }
  std::string out;
  out.reserve(32 * (area->Operations().size() + 1));
  for (const RecordingSurface::Operation& op : area->Operations())
    Print(op, out);
  // The warning ends the drawing before any surface operation, so it is last.
  for (int n = 0; n < window.Warnings(); ++n)
    out += "warning\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (options.png && !WritePicture(options, *area)) {
    std::cerr << "waveform-trace: cannot write " << *options.png << "\n";
    return 1;
  }
  return 0;
}

int Numbers() {
  std::string line;
  std::string out;
  std::array<char, 32> buffer{};
  while (std::getline(std::cin, line)) {
    const zoridozo::Outcome<double> number = zoridozo::TextToNumber(line);
    out = number.Ok() ? std::string(Shortest(number.value, buffer)) : std::string("overflow");
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  return 0;
}

// One line per picture area, as the window shows it at its fixed size: name,
// left, top, outer width and height in client pixels, the drawing that fills
// it, and its background colour as #RRGGBB.
int Areas() {
  for (const zoridozo::PicturePlace& area : zoridozo::PicturePlaces) {
    std::array<char, 16> colour{};
    std::snprintf(colour.data(), colour.size(), "#%06X",
                  static_cast<unsigned>(area.background & 0xFFFFFFU));
    std::cout << area.name << ' ' << area.LeftPixels() << ' ' << area.TopPixels() << ' '
              << zoridozo::PictureWidth << ' ' << area.HeightPixels() << ' ' << area.drawing << ' '
              << colour.data() << '\n';
  }
  return 0;
}

// The main window's buttons: name, left, top, width and height in client
// pixels, as the window lays them out.
int Buttons() {
  for (const zoridozo::ButtonPlace& button : zoridozo::ButtonPlaces) {
    std::cout << button.name << ' ' << button.LeftPixels() << ' ' << button.TopPixels() << ' '
              << button.WidthPixels() << ' ' << button.HeightPixels() << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Windows' C runtime would write "\r\n" for every "\n" and stop reading
  // at a Ctrl+Z; the traces and the texts read are bytes, as elsewhere.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  int status = 0;
  if (argc < 2) {
    status = UsageError("no drawing named");
  } else if (std::string_view(argv[1]) == "--help") {
    std::cout << Usage;
  } else if (std::string_view(argv[1]) == "number") {
    status = argc == 2 ? Numbers() : UsageError("number takes no arguments");
  } else if (std::string_view(argv[1]) == "areas") {
    status = argc == 2 ? Areas() : UsageError("areas takes no arguments");
  } else if (std::string_view(argv[1]) == "buttons") {
    status = argc == 2 ? Buttons() : UsageError("buttons takes no arguments");
  } else {
    Options options;
    status = ParseOptions(argc, argv, options);
    if (status == 0) status = Trace(options);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << "waveform-trace: cannot write the output\n";
    return status == 0 ? 1 : status;
  }
  return status;
}
