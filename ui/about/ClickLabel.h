#pragma once

#include <QLabel>

namespace zoridozo {

// A plain-text label that reports clicks (see ClickTracker) with clicked().
// It takes every mouse press and release over its rectangle, so a click on it
// never reaches the window behind, whether or not anything listens to
// clicked().
// It never takes the focus. Never throws.
class ClickLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit ClickLabel(QWidget* parent = nullptr);

 signals:
  void clicked();
};

}  // namespace zoridozo
