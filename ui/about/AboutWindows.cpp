#include "ui/about/AboutWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <vector>

#include "ProductInfo.h"
#include "ui/about/frmAboutProduct.h"
#include "ui/about/frmAboutProgrammer.h"

namespace zoridozo {

namespace {

// The window manager draws the same frame round every top-level window, so
// another window's frame tells how large the new one's will be; a window
// not yet shown has none to read.
QMargins FrameOf(const QWidget* window) {
  if (window == nullptr || !window->isVisible()) {
    return {};
  }
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// Places `window` so that its frame is centred on `area`, measuring the frame
// it will get by `frame`.
void CentreOn(QWidget* window, const QRect& area, const QMargins& frame) {
  const QSize outer = window->size().grownBy(frame);
  const QPoint corner(area.left() + (area.width() - outer.width()) / 2,
                      area.top() + (area.height() - outer.height()) / 2);
  window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
}

QRect ScreenArea(const QWidget* near) {
  const QScreen* screen = near != nullptr ? near->screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// Shows `window` modally until it is hidden or closed. A closed window is the
// window system's default close: it is discarded, and the next show loads a
// fresh one.
//
// In a web page the program cannot wait inside a click: a nested event loop
// there needs Asyncify, which makes the code half as large again. The window
// is shown application modal, as exec() would show it, and the click
// returns at once; the discarding of a closed window follows from its
// finished() signal. The next show finds the pointer already null, so it
// loads a fresh window even before the closed one is deleted.
template <typename Window>
void ShowModally(QPointer<Window>& window) {
#if defined(__EMSCRIPTEN__)
  Window* shown = window.data();
  shown->setWindowModality(Qt::ApplicationModal);
  QObject::connect(
      shown, &QDialog::finished, shown,
      [&window, shown](int result) {
        if (result == QDialog::Rejected && window == shown) {
          window = nullptr;
          shown->deleteLater();
        }
      },
      Qt::SingleShotConnection);
  shown->show();
#else
  if (window->exec() == QDialog::Rejected && window != nullptr) {
    delete window.data();
  }
#endif
}

// One modal window at a time: a show asked for while another is shown (the
// other information window, a message box, this window itself) comes from a
// click that was on its way when that window opened.
bool ModalWindowShown() {
  return QApplication::activeModalWidget() != nullptr;
}

}  // namespace

bool PrepareAboutWindowFonts() noexcept {
  static std::vector<LabelText> texts;
  static std::size_t fitted = 0;
  static bool listed = false;
  if (!listed) {
    listed = true;
    for (const auto& list : {frmAboutProduct::LabelTexts(ProductWebHost),
                             frmAboutProgrammer::LabelTexts(BuiltInAuthorTexts())}) {
      texts.insert(texts.end(), list.begin(), list.end());
    }
    return true;
  }
  if (fitted < texts.size()) {
    (void)InformationWindow::LabelFont(texts[fitted]);
    ++fitted;
  }
  if (fitted < texts.size()) {
    return true;
  }
  // The fits are kept where LabelFont keeps them.
  texts.clear();
  texts.shrink_to_fit();
  return false;
}

void ShowAboutProduct(QWidget* main_window) noexcept {
  if (ModalWindowShown()) {
    return;
  }
  static QPointer<frmAboutProduct> window;
  if (window == nullptr) {
    // The main window as the widget parent makes it the transient parent
    // (WM_TRANSIENT_FOR, xdg_toplevel.set_parent) and the owner on Windows.
    // The position set here stays: Qt centres a dialog over its parent only
    // when nothing placed it.
    window = new frmAboutProduct(ProductWebHost, main_window);
    if (main_window != nullptr) {
      CentreOn(window, main_window->frameGeometry(), FrameOf(main_window));
    } else {
      CentreOn(window, ScreenArea(nullptr), {});
    }
  }
  ShowModally(window);
}

void ShowAboutProgrammer(QWidget* main_window) noexcept {
  if (ModalWindowShown()) {
    return;
  }
  static QPointer<frmAboutProgrammer> window;
  if (window == nullptr) {
    window = new frmAboutProgrammer(BuiltInAuthorTexts(), main_window);
    const QWidget* active = QApplication::activeWindow();
    CentreOn(window, ScreenArea(active), FrameOf(active));
  }
  ShowModally(window);
}

}  // namespace zoridozo
