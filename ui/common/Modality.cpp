/*
 * Compares top-level windows, so a widget inside the active modal window itself does not count as
 * blocked.
 */
#include "ui/common/Modality.h"

#include <QApplication>
#include <QWidget>

namespace zoridozo {

bool IsBlockedByModalWindow(const QWidget* widget) noexcept {
  const QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && widget != nullptr && modal->window() != widget->window();
}

}  // namespace zoridozo
