#pragma once

#include <QWidget>

namespace zoridozo {

// What a screen reader says when a picture area has drawn: an empty child of
// the area that assistive technology sees as a notification, named after the
// area and described with the words for the drawing. Announce() shows it
// again, which a screen reader speaks whether or not the area has the focus,
// also when the words are the same as last time. It covers nothing on
// screen, takes no click and no focus. Hidden until the first Announce().
// Never throws.
class DrawingNotice final : public QWidget {
  Q_OBJECT

 public:
  explicit DrawingNotice(QWidget* picture_area);

  // Tells assistive technology that the area now shows what `words` say.
  void Announce(const QString& words);
};

}  // namespace zoridozo
