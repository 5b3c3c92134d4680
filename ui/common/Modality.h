#pragma once

class QWidget;

namespace zoridozo {

// True while a modal window other than `widget`'s own window is shown: then
// the window system refuses `widget` every click and key, and assistive
// technology and late clicks must be refused the same. Never throws.
[[nodiscard]] bool IsBlockedByModalWindow(const QWidget* widget) noexcept;

}  // namespace zoridozo
