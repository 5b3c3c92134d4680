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

  // Something listens to clicked(): a click on the label does something.
  [[nodiscard]] bool Clickable() const;

  // For assistive technology the label is a link (its click asks for a web
  // page) rather than a text.
  void MarkAsLink() noexcept { link_ = true; }
  [[nodiscard]] bool IsLink() const noexcept { return link_; }

 signals:
  void clicked();

 private:
  bool link_ = false;
};

}  // namespace zoridozo
