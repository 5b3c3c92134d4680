#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace zoridozo {

// A picture stretched to fill the control, reporting clicks with clicked().
// Like ClickLabel it takes every mouse press and release over its rectangle. A picture
// that cannot be read leaves the control transparent. Never throws.
class ImageControl final : public QWidget {
  Q_OBJECT

 public:
  // `resource` is a file or resource path such as ":/banner.gif".
  explicit ImageControl(const QString& resource, QWidget* parent = nullptr);

  // Something listens to clicked(): a click on the picture does something.
  [[nodiscard]] bool Clickable() const;

  // The picture as read, before stretching; null when it could not be read.
  [[nodiscard]] const QImage& Picture() const noexcept { return picture_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void StretchPicture();

  QImage picture_;
  QImage stretched_;
};

}  // namespace zoridozo
