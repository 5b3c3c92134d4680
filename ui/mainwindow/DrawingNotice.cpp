#include "ui/mainwindow/DrawingNotice.h"

namespace zoridozo {

DrawingNotice::DrawingNotice(QWidget* picture_area) : QWidget(picture_area) {
  setObjectName(QStringLiteral("drawingNotice"));
  setGeometry(0, 0, 0, 0);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void DrawingNotice::Announce(const QString& words) {
  // Orca speaks a change of description only on the object with the focus,
  // and Qt's bridge sends it without the new text; a notification that
  // appears is spoken at once, with its name and description.
  hide();
  setAccessibleName(parentWidget()->accessibleName());
  setAccessibleDescription(words);
  show();
}

}  // namespace zoridozo
