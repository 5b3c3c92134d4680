/*
 * Binds the window to surfaces it does not own, moves the texts in, and sets Pi, which
 * WaveformWindow itself leaves at 0.
 */
#include "signal/StandInWindow.h"

#include <utility>

#include "signal/Numeric.h"

namespace zoridozo {

StandInWindow::StandInWindow(PlotSurface& af_pic, PlotSurface& rf_pic, PlotSurface& am_pic,
                             std::string af, std::string rf, std::string perct)
    : af(std::move(af)),
      rf(std::move(rf)),
      perct(std::move(perct)),
      af_pic_(af_pic),
      rf_pic_(rf_pic),
      am_pic_(am_pic) {
  Pi = PiSingle;
}

}  // namespace zoridozo
