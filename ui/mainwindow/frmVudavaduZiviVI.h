#pragma once

#include <QWidget>
#include <string>

#include "signal/WaveformWindow.h"

class QCloseEvent;
class QFont;
class QLabel;
class QPushButton;
class QResizeEvent;
class PercentBox;
class PicArea;
namespace zoridozo {
class TextBox;
struct PictureArea;
}  // namespace zoridozo

// The program's main window (its controls and layout: README, "The main
// window"). Every control's object name is its name (AFPic, AF, AFBtn,
// cmdExit, Label1...), so tests and tools find it with findChild().
//
// Constructing the window is its load event: Pi becomes PiSingle. Each draw
// button runs its drawing on the window (see WaveformWindow) and repaints its
// area. Space or Enter on the focused button clicks it; no button is the
// default, so Enter anywhere else does nothing. The resize event sets every
// picture area's Width to the client width less PictureMargin (PictureWidth
// at the fixed size), and leaves them alone while the client is narrower than
// the margin.
//
// Colours: the picture backgrounds, the button faces and the labels' text
// colours are fixed. The system's button face (behind the labels), button
// text (on the faces), window text (curves and picture borders) and text (on
// the boxes' base) are kept wherever they keep a contrast of 4.5 : 1 with what
// they are drawn on (3 : 1 for curves); otherwise black is taken (white where
// black does not read either, and always white for the face behind the
// labels). A new system palette is followed at once, the drawings included.
//
// Exit and every close request (close box, Alt+F4, the window manager, a
// session end routed here by CloseOnSessionEnd), also while an information
// window or the frequency warning is shown, call OpenProductWebPage(this)
// and then EndProgram(), once per request; the close is never refused. If a
// test's EndProgram returns, a close request still closes the window. The
// information windows and the warning belong to this window: it is their
// transient parent.
//
// Never throws.
class frmVudavaduZiviVI : public QWidget, public zoridozo::WaveformWindow {
  Q_OBJECT

 public:
  explicit frmVudavaduZiviVI(QWidget* parent = nullptr);

 protected:
  [[nodiscard]] std::string AFText() const override;
  [[nodiscard]] std::string RFText() const override;
  [[nodiscard]] std::string PercTText() const override;
  zoridozo::PlotSurface& AFPic() override;
  zoridozo::PlotSurface& RFPic() override;
  zoridozo::PlotSurface& AMPic() override;
  void ShowFrequencyWarning() override;

  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  PicArea* createPicArea(const zoridozo::PictureArea& area, const QString& role);
  QPushButton* createButton(const char* name, const QRect& geometry, const QString& caption,
                            QRgb face, const QFont& font);
  zoridozo::TextBox* createBox(zoridozo::TextBox* box, const char* name, const QRect& geometry,
                               const QString& text, const QString& role);
  QLabel* createLabel(const char* name, const QRect& geometry, const QString& caption, QRgb colour);
  void leave();
  // Takes the system's colours wherever they read on what they are drawn on:
  // the button face behind the labels, the button-text colour on each fixed
  // face, the text colour of the boxes on their base.
  void FollowPalette();

  PicArea* afPic_ = nullptr;
  PicArea* rfPic_ = nullptr;
  PicArea* amPic_ = nullptr;
  zoridozo::TextBox* af_ = nullptr;
  zoridozo::TextBox* rf_ = nullptr;
  PercentBox* percT_ = nullptr;
  bool following_palette_ = false;
};
