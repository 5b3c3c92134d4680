#pragma once

// Words for what a drawing put on its picture area, for a screen reader: the
// drawing's summary (see DescribingSurface) read together with the texts it
// drew from.

#include <cstdint>
#include <string>
#include <string_view>

#include "signal/DescribingSurface.h"

namespace zoridozo {

enum class Drawing { Audio, Radio, Modulated };

// The texts of AF, RF and PercT (UTF-8) as the drawing read them.
struct DrawingTexts {
  std::string_view af;
  std::string_view rf;
  std::string_view perct;
};

// Words in UTF-8, for example "Audio sine, 50 Hz, about 9 periods across,
// amplitude ±1", "Carrier 400 Hz, about 74 periods across, amplitude ±1" or
// "Modulated signal, carrier 400 Hz, audio 50 Hz, 80 %, envelope from 0.25 to
// 2.25": a sentence, and one more for each thing that went wrong. Commas and
// full stops join the parts: a screen reader at its usual punctuation level
// says them as pauses, where it would say a colon, a semicolon or a bracket
// aloud, in the middle of the numbers. The frequencies and the envelope come
// from the texts; the rest from what was drawn: nothing drawn, a drawing that
// stopped early, points left out, a flat line, a line that runs flat once its
// phase stops changing, and points beyond the top and bottom edges are each
// said.
// Numbers are written with a "." whatever the locale. Never throws beyond
// std::bad_alloc.
[[nodiscard]] std::string DescribeDrawing(Drawing drawing, const DrawingSummary& summary,
                                          const DrawingTexts& texts);

// How many passes the drawings' counted loop makes on a surface of this Width.
[[nodiscard]] std::int64_t LoopPasses(float width) noexcept;

}  // namespace zoridozo
