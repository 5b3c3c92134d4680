#pragma once

#include <QLabel>

#include "ui/ClickTracker.h"

namespace zoridozo {

// A plain-text label that reports clicks (see ClickTracker) with clicked().
// It takes every mouse event over its rectangle, so a click on it never
// reaches the window behind, whether or not anything listens to clicked().
// It never takes the focus. Never throws.
class ClickLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit ClickLabel(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ClickTracker clicks_;
};

}  // namespace zoridozo
