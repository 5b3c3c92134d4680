#include "ui/about/InformationWindow.h"

#include <QKeyEvent>
#include <QPalette>

#include "ui/about/ClickLabel.h"
#include "ui/about/InformationWindowAccessibility.h"
#include "ui/common/FixedSizeKeeper.h"
#include "ui/common/FontFit.h"
#include "ui/platform/OutsideDestroy.h"

namespace zoridozo {

InformationWindow::InformationWindow(const QString& caption, QSize client, QRgb background,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  ExposeInformationWindows();
  setWindowTitle(caption);
  setFixedSize(client);
  new FixedSizeKeeper(this);
  // Destroyed by another X client, the window would leave the main window
  // blocked by a modal window no one can see.
  CloseOnOutsideDestroy(this);
  setSizeGripEnabled(false);
  setFocusPolicy(Qt::NoFocus);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(background));
  setPalette(colours);
  setAutoFillBackground(true);
}

void InformationWindow::keyPressEvent(QKeyEvent* event) {
  // QDialog would close on Escape and press a default button on Enter.
  event->ignore();
}

void InformationWindow::SetReadingStart(QWidget* child) {
  reading_start_ = child;
  // Focusable, so that assistive technology is told it has the focus.
  child->setFocusPolicy(Qt::TabFocus);
}

void InformationWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Without a child holding the focus the window itself would hold it, and
  // a screen reader finds neither where to start reading nor the window
  // around it (its title).
  if (reading_start_ != nullptr) {
    reading_start_->setFocus(Qt::ActiveWindowFocusReason);
  }
}

void InformationWindow::HideWindow() {
  accept();
}

QFont InformationWindow::LabelFont(const LabelText& text) noexcept {
  // A face wider than the one the layout was made for is condensed until the
  // caption fits its label again.
  return FittedCaptionFont(text.font, text.caption, text.geometry.size(), true);
}

ClickLabel* InformationWindow::CreateLabel(const LabelText& text, QColor colour, bool opaque,
                                           Qt::Alignment alignment) {
  auto* label = new ClickLabel(this);
  label->setObjectName(text.name);
  label->setGeometry(text.geometry);
  label->setText(text.caption);
  label->setFont(LabelFont(text));
  label->setWordWrap(true);
  label->setAlignment(alignment | Qt::AlignTop);
  label->setMargin(0);
  label->setIndent(0);
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, colour);
  label->setPalette(colours);
  label->setAutoFillBackground(opaque);
  label->raise();
  return label;
}

}  // namespace zoridozo
