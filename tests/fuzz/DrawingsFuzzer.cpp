// Runs the three drawings on arbitrary texts and widths. An input reads
// "width|audio|radio|percentage": the width field is taken as a number and
// folded into 0 .. 2000 (fractions kept); a missing text is empty and the percentage text keeps
// any further bars. The
// checking surfaces abort on any point outside the area's x range, and the
// sanitizers and libFuzzer's timeout catch the rest.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "signal/StandInWindow.h"
#include "tests/fuzz/CheckingSurface.h"

namespace {

// Up to four fields; the last one keeps any further bars.
std::vector<std::string> Fields(std::string_view input) {
  std::vector<std::string> fields;
  for (std::size_t bar = input.find('|'); fields.size() < 3 && bar != std::string_view::npos;
       bar = input.find('|')) {
    fields.emplace_back(input.substr(0, bar));
    input.remove_prefix(bar + 1);
  }
  fields.emplace_back(input);
  fields.resize(4);
  return fields;
}

float Width(const std::string& field) noexcept {
  float width = 0;
  std::from_chars(field.data(), field.data() + field.size(), width);
  if (!std::isfinite(width)) {
    return 0;
  }
  return std::min(std::fmod(std::fabs(width), 2001.0F), 2000.0F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> field =
      Fields(std::string_view(reinterpret_cast<const char*>(data), size));
  const float width = Width(field[0]);
  // The audio and carrier areas only ever get sine values, within +-1; the
  // modulated area's y only has to be finite.
  zoridozo::fuzz::CheckingSurface af_pic("AFPic", width, 1.0F);
  zoridozo::fuzz::CheckingSurface rf_pic("RFPic", width, 1.0F);
  zoridozo::fuzz::CheckingSurface am_pic("AMPic", width, std::numeric_limits<float>::max());
  zoridozo::StandInWindow window(af_pic, rf_pic, am_pic, field[1], field[2], field[3]);

  window.DrawAudioFrequency();
  window.DrawRadioFrequency();
  const std::size_t before = am_pic.Calls();
  window.DrawModulatedSignal();
  if (window.Warnings() > 0 && am_pic.Calls() != before) {
    std::fprintf(stderr, "the frequency warning was shown, yet AMPic was drawn on\n");
    std::abort();
  }
  return 0;
}
