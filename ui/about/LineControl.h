#pragma once

#include <QColor>
#include <QWidget>

namespace zoridozo {

// A horizontal rule: `thickness` pixel rows of one colour, the top row at
// `top`, from column `left` up to but not including column `right` (the end
// point is not drawn, as with a pen's line to). It swallows the mouse events
// over it, so a click on the rule does nothing, whatever lies behind it.
// Never throws; right <= left or thickness <= 0 gives an empty rule.
class LineControl final : public QWidget {
  Q_OBJECT

 public:
  LineControl(int left, int right, int top, int thickness, QColor colour,
              QWidget* parent = nullptr);

  [[nodiscard]] QColor Colour() const noexcept { return colour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QColor colour_;
};

}  // namespace zoridozo
