#pragma once

#include <QWidget>
#include <string>

#include "signal/WaveformWindow.h"

class QCloseEvent;
class QFont;
class QLabel;
class QPushButton;
class QResizeEvent;
class QTimer;

namespace zoridozo {

class TextBox;
struct ButtonPlace;
struct PicturePlace;
class PercentBox;
class PicArea;

// The program's main window (its controls and layout: docs/windows.md, "The main
// window"). Every control's object name is its name (AFPic, AF, AFBtn,
// cmdExit, Label1...), so tests and tools find it with findChild().
//
// Constructing the window is its load event: Pi becomes PiSingle. Each draw
// button runs its drawing on the window (see WaveformWindow) and repaints its
// area. A click of any button that lands while a modal window is shown (an
// access key or a screen reader's press, which click a moment later, or a
// queued click) does nothing. Space or Enter on the focused button clicks it; no button is the
// default, so Enter anywhere else does nothing. The resize event sets every
// picture area's Width to the client width less PictureMargin (PictureWidth
// at the fixed size), and leaves them alone while the client is narrower than
// the margin.
//
// Colours: the picture backgrounds, the button faces and the labels' text
// colours are fixed. The system's button face (behind the labels), button
// text (on the faces), window text (curves and picture borders) and text (on
// the boxes' base) go through the contrast rule of ui/common/Contrast.h
// (Readable), the face behind the labels with white as its stand-in. A new
// system palette is followed at once, the drawings included.
//
// Exit and every close request (close box, Alt+F4, the window manager, a
// session end routed here by CloseOnSessionEnd), also while an information
// window or the frequency warning is shown, call OpenProductWebPage(this)
// and then EndProgram(), once per request; the close is never refused. If a
// test's EndProgram returns, a close request still closes the window. The
// information windows and the warning belong to this window: it is their
// transient parent. From its first paint on, the window does the information
// windows' font work between events (PrepareAboutWindowFonts), so that their
// first show finds it done.
//
// Never throws.
class frmVudavaduZiviVI : public QWidget, public WaveformWindow {
  Q_OBJECT

 public:
  explicit frmVudavaduZiviVI(QWidget* parent = nullptr);

 protected:
  [[nodiscard]] std::string AFText() const noexcept override;
  [[nodiscard]] std::string RFText() const noexcept override;
  [[nodiscard]] std::string PercTText() const noexcept override;
  PlotSurface& AFPic() noexcept override;
  PlotSurface& RFPic() noexcept override;
  PlotSurface& AMPic() noexcept override;
  void ShowFrequencyWarning() noexcept override;

  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void LiftWaylandSizeLimits();
  // The constructor's steps: the controls made in tab order, then laid out
  // (stacking, fonts, tab order, the fixed size), then the buttons connected.
  void CreateControls();
  void LayOutControls();
  void ConnectButtons();
  PicArea* CreatePicArea(const PicturePlace& area, const QString& role);
  QPushButton* CreateButton(const ButtonPlace& place, const QString& caption, QRgb face,
                            const QFont& font);
  TextBox* CreateBox(TextBox* box, const char* name, const QRect& geometry, const QString& text,
                     const QString& role);
  QLabel* CreateLabel(const char* name, const QRect& geometry, const QString& caption, QRgb colour);
  void Leave();
  // Takes the system's colours wherever they read on what they are drawn on:
  // the button face behind the labels, the button-text colour on each fixed
  // face, the text colour of the boxes on their base.
  void FollowPalette();

  PicArea* AFPic_ = nullptr;
  PicArea* RFPic_ = nullptr;
  PicArea* AMPic_ = nullptr;
  TextBox* AF_ = nullptr;
  TextBox* RF_ = nullptr;
  PercentBox* PercT_ = nullptr;
  QPushButton* AFBtn_ = nullptr;
  QPushButton* RFBtn_ = nullptr;
  QPushButton* AMBtn_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdAboutProduct_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QLabel* Label1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLabel* Label3_ = nullptr;
  bool following_palette_ = false;
  // Gives a window of fixed size its size back once a change of screen is
  // through (see event()).
  QTimer* keep_fixed_size_ = nullptr;
  // Under Wayland with Qt's own title bar, the window's size limits are left
  // out of what the compositor is told (see LiftWaylandSizeLimits()).
  bool size_limits_lifted_ = false;
  bool frame_checked_ = false;
  // Does the information windows' font work ahead, from the first paint on.
  QTimer* about_fonts_ = nullptr;
};

}  // namespace zoridozo
