#include "ui/mainwindow/frmVudavaduZiviVI.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>
#include <initializer_list>

#include "signal/ButtonPlaces.h"
#include "signal/Numeric.h"
#include "signal/PicturePlaces.h"
#include "ui/about/AboutWindows.h"
#include "ui/common/CaptionFont.h"
#include "ui/common/Contrast.h"
#include "ui/common/FontFit.h"
#include "ui/common/Modality.h"
#include "ui/common/Twips.h"
#include "ui/mainwindow/FaceButton.h"
#include "ui/mainwindow/MainWindowAccessibility.h"
#include "ui/mainwindow/PercentBox.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/platform/ProgramEnd.h"
#include "ui/platform/WebPageLauncher.h"
#include "ui/textbox/TextBox.h"

namespace zoridozo {

namespace {

constexpr int ClientWidth = Px(ClientWidthTwips);
constexpr int ClientHeight = Px(7290);

// The bitmap face "MS Sans Serif" in its 8.25 pt and 9.75 pt sizes, at 96 dpi.
// Whatever sans face stands in for it has blanks of its own width: the
// tracking of the labels and boxes is measured on the face the font resolves
// to once the rows are laid out (0.75 pixel for Liberation Sans).
constexpr int ButtonPixels = 11;
constexpr int TextPixels = 13;

QFont TextFont() {
  return CaptionFont(Face::Sans, TextPixels, true);
}

// The row of `label` with `box` over its run of blanks; `covered_from` is
// where something in front of the label starts, if anything does.
SentenceRow Row(const QLabel& label, const QWidget& box, int covered_from = 0) {
  const QRect area = label.geometry();
  return {label.text(), area, box.geometry(),
          covered_from > 0 ? covered_from : area.x() + area.width()};
}

// QIcon's own file loader, and QImageReader when it may guess the format,
// first ask every image-format plugin (SVG, GIF, ICO, JPEG) whether it reads
// the file, which loads them all with their libraries: a few milliseconds at
// every start, for a PNG that Qt's built-in reader decodes anyway.
QIcon PngIcon(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return QIcon(QPixmap::fromImage(reader.read()));
}

// Whether every label's fixed text colour reads on `face`. Qt's own light
// face, #EFEFEF, is where the labels' colours were chosen: #008000 keeps
// 4.47 : 1 there (4.51 on the #F0F0F0 of Windows), a hair short of the text
// contrast, so a face at least as light counts as readable too.
bool LabelsReadableOn(const QColor& face, const QList<QLabel*>& labels) {
  static const double light_face = RelativeLuminance(QColor(0xEF, 0xEF, 0xEF));
  if (RelativeLuminance(face) >= light_face) {
    return true;
  }
  for (const QLabel* label : labels) {
    if (ContrastRatio(label->palette().color(QPalette::WindowText), face) < TextContrast) {
      return false;
    }
  }
  return true;
}

QString Sentence(const char* before, int blanks, const char* after) {
  return QLatin1String(before) + QString(blanks, QLatin1Char(' ')) + QLatin1String(after);
}

}  // namespace

frmVudavaduZiviVI::frmVudavaduZiviVI(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  ExposeMainWindow(this);
  setObjectName(QStringLiteral("frmVudavaduZiviVI"));
  setWindowTitle(QStringLiteral("Zoridozo Dovu Devivived Erevavuzid"));
  // The 32 x 32 icon alone: decoding the large rendering as well would add
  // a few milliseconds to every start.
  setWindowIcon(PngIcon(QStringLiteral(":/app-icon.png")));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  Pi = PiSingle;

  CreateControls();
  LayOutControls();
  FollowPalette();
  ConnectButtons();
}

void frmVudavaduZiviVI::CreateControls() {
  const QFont bold_button = CaptionFont(Face::Sans, ButtonPixels, true);
  const QFont plain_button = CaptionFont(Face::Sans, ButtonPixels, false);

  // Created in tab order.
  AFPic_ = CreatePicArea(AudioPicture, QStringLiteral("Audio frequency waveform"));
  RFPic_ = CreatePicArea(RadioPicture, QStringLiteral("Radio frequency waveform"));
  AMPic_ = CreatePicArea(ModulatedPicture, QStringLiteral("Amplitude modulated waveform"));
  AFBtn_ = CreateButton(AudioButton, QStringLiteral("Draw &Audio Frequency"),
                        qRgb(0xFF, 0xC0, 0x80), bold_button);
  RFBtn_ = CreateButton(RadioButton, QStringLiteral("Draw &Radio Frequency"),
                        qRgb(0xFF, 0xC0, 0x80), bold_button);
  AMBtn_ = CreateButton(ModulatedButton, QStringLiteral("Draw &Amplitue Modulated Signal"),
                        qRgb(0x00, 0xFF, 0x00), bold_button);
  // The caption's typo stays on screen; a screen reader says the word.
  AMBtn_->setAccessibleName(QStringLiteral("Draw Amplitude Modulated Signal"));
  AF_ = CreateBox(new TextBox(this), "AF", TwipRect(2400, 1560, 495, 285), QStringLiteral("50"),
                  QStringLiteral("Audio frequency in hertz"));
  Label1_ = CreateLabel("Label1", TwipRect(240, 1560, 3135, 255),
                        Sentence("Audio Frequency:", 15, "Hz"), qRgb(0xC0, 0x40, 0x00));
  RF_ = CreateBox(new TextBox(this), "RF", TwipRect(2400, 3480, 495, 285), QStringLiteral("400"),
                  QStringLiteral("Radio frequency in hertz"));
  Label2_ = CreateLabel("Label2", TwipRect(240, 3480, 3255, 255),
                        Sentence("Radio Frequency:", 14, "Hz"), qRgb(0xC0, 0x40, 0x00));
  PercT_ = new PercentBox(this);
  CreateBox(PercT_, "PercT", TwipRect(2760, 6720, 495, 285), QStringLiteral("80"),
            QStringLiteral("Percentage modulation"));
  Label3_ = CreateLabel("Label3", TwipRect(240, 6720, 3495, 255),
                        Sentence("Percentage Modulation:", 10, "%"), qRgb(0x00, 0x80, 0x00));
  cmdExit_ =
      CreateButton(ExitButton, QStringLiteral("&Exit"), qRgb(0xFF, 0x80, 0x80), plain_button);
  cmdAboutProduct_ = CreateButton(AboutProductButton, QStringLiteral("&About Product"),
                                  qRgb(0xC0, 0xC0, 0xFF), plain_button);
  Command1_ = CreateButton(AboutProgrammerButton, QStringLiteral("&About Programmer"),
                           qRgb(0xC0, 0xC0, 0xFF), plain_button);
}

void frmVudavaduZiviVI::LayOutControls() {
  Label1_->setBuddy(AF_);
  Label2_->setBuddy(RF_);
  Label3_->setBuddy(PercT_);
  // Labels lie below everything else; Label3's right end is under AMBtn.
  for (QLabel* label : {Label1_, Label2_, Label3_}) {
    label->lower();
  }
  // Each box covers exactly its label's run of blanks, with "Hz" or "%"
  // visible after it, in whichever face the font resolved to.
  const SentenceRow rows[] = {Row(*Label1_, *AF_), Row(*Label2_, *RF_),
                              Row(*Label3_, *PercT_, AMBtn_->x())};
  // The boxes take the labels' face and spacing, but never so tight a
  // spacing that the digits of a number run together, nor so wide a face
  // that three digits ("400", "100") do not show whole.
  const QFont text = SentenceFont(TextFont(), rows);
  const QFont digits = DigitsFont(text, AF_->LineWidth(), 3);
  for (QLabel* label : {Label1_, Label2_, Label3_}) {
    label->setFont(text);
  }
  for (QWidget* box : std::initializer_list<QWidget*>{AF_, RF_, PercT_}) {
    box->setFont(digits);
  }

  const std::initializer_list<QWidget*> tab_order = {
      AFPic_, RFPic_, AMPic_, AFBtn_,   RFBtn_,           AMBtn_,
      AF_,    RF_,    PercT_, cmdExit_, cmdAboutProduct_, Command1_};
  for (auto it = tab_order.begin(); it + 1 != tab_order.end(); ++it) {
    setTabOrder(*it, *(it + 1));
  }
  AFPic_->setFocus();
  // Equal minimum and maximum sizes are what tells the window manager that
  // the border is fixed.
  setFixedSize(ClientWidth, ClientHeight);
  keep_fixed_size_ = new QTimer(this);
  keep_fixed_size_->setSingleShot(true);
  keep_fixed_size_->setInterval(0);
  connect(keep_fixed_size_, &QTimer::timeout, this, [this] {
    if (minimumSize() == maximumSize() && size() != minimumSize()) {
      resize(minimumSize());
    }
  });
}

void frmVudavaduZiviVI::ConnectButtons() {
  // Each picture area's accessible description follows its drawing.
  // Only the texts the drawing read are copied: a box may hold a long text.
  const auto describe = [this](PicArea* pic, Drawing drawing) {
    const std::string af = drawing != Drawing::Radio ? AFText() : std::string();
    const std::string rf = drawing != Drawing::Audio ? RFText() : std::string();
    const std::string perct = drawing == Drawing::Modulated ? PercTText() : std::string();
    pic->Describe(drawing, {af, rf, perct});
  };
  // A click that lands while a modal window is shown does nothing. The
  // window system refuses the mouse then, but an access key or a screen
  // reader's press clicks 100 ms after it was taken, and a queued click is
  // handled inside the modal window's own event loop: either may come after
  // a window opened in between.
  const auto on_click = [this](QPushButton* button, auto action) {
    connect(button, &QPushButton::clicked, this, [this, action] {
      if (!IsBlockedByModalWindow(this)) {
        action();
      }
    });
  };
  on_click(AFBtn_, [this, describe] {
    DrawAudioFrequency();
    AFPic_->update();
    describe(AFPic_, Drawing::Audio);
  });
  on_click(RFBtn_, [this, describe] {
    DrawRadioFrequency();
    RFPic_->update();
    describe(RFPic_, Drawing::Radio);
  });
  on_click(AMBtn_, [this, describe] {
    DrawModulatedSignal();
    AMPic_->update();
    describe(AMPic_, Drawing::Modulated);
  });
  on_click(cmdExit_, [this] { Leave(); });
  on_click(cmdAboutProduct_, [this] { ShowAboutProduct(this); });
  on_click(Command1_, [this] { ShowAboutProgrammer(this); });
}

PicArea* frmVudavaduZiviVI::CreatePicArea(const PicturePlace& area, const QString& role) {
  auto* pic = new PicArea(
      QRect(area.LeftPixels(), area.TopPixels(), area.WidthPixels(), area.HeightPixels()),
      area.background, this);
  pic->setObjectName(QString::fromUtf8(area.name));
  pic->setAccessibleName(role);
  return pic;
}

QPushButton* frmVudavaduZiviVI::CreateButton(const ButtonPlace& place, const QString& caption,
                                             QRgb face, const QFont& font) {
  // A flat face in its colour; Enter on the focused button clicks it, and no
  // button is the window's default.
  auto* button = new FaceButton(caption, this);
  button->setObjectName(QString::fromUtf8(place.name));
  button->setGeometry(place.LeftPixels(), place.TopPixels(), place.WidthPixels(),
                      place.HeightPixels());
  button->setFont(font);
  // The face is fixed; the caption keeps the system's button-text colour where
  // it reads on the face (FollowPalette).
  QPalette palette = button->palette();
  palette.setColor(QPalette::Button, QColor(face));
  button->setPalette(palette);
  button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
  return button;
}

TextBox* frmVudavaduZiviVI::CreateBox(TextBox* box, const char* name, const QRect& geometry,
                                      const QString& text, const QString& role) {
  box->setObjectName(QLatin1String(name));
  box->setGeometry(geometry);
  box->setFont(TextFont());
  // A text box of our own: no length limit, and as fast with a megabyte of
  // text as with two characters.
  box->SetText(text);
  box->setAccessibleName(role);
  return box;
}

QLabel* frmVudavaduZiviVI::CreateLabel(const char* name, const QRect& geometry,
                                       const QString& caption, QRgb colour) {
  auto* label = new QLabel(caption, this);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(geometry);
  label->setFont(TextFont());
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFocusPolicy(Qt::NoFocus);
  // Opaque, in the window's own colour, so that its edges do not show.
  label->setBackgroundRole(QPalette::Button);
  // A button-face background would otherwise pick the button-text colour.
  label->setForegroundRole(QPalette::WindowText);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  label->setPalette(palette);
  // Read aloud, the runs of blanks under the boxes would be long pauses.
  label->setAccessibleName(caption.simplified());
  return label;
}

std::string frmVudavaduZiviVI::AFText() const noexcept {
  return AF_->Text().toStdString();
}
std::string frmVudavaduZiviVI::RFText() const noexcept {
  return RF_->Text().toStdString();
}
std::string frmVudavaduZiviVI::PercTText() const noexcept {
  return PercT_->Text().toStdString();
}

PlotSurface& frmVudavaduZiviVI::AFPic() noexcept {
  return AFPic_->Surface();
}
PlotSurface& frmVudavaduZiviVI::RFPic() noexcept {
  return RFPic_->Surface();
}
PlotSurface& frmVudavaduZiviVI::AMPic() noexcept {
  return AMPic_->Surface();
}

void frmVudavaduZiviVI::ShowFrequencyWarning() noexcept {
#if defined(__EMSCRIPTEN__)
  // In a web page the program cannot wait inside the click (a nested event
  // loop there needs Asyncify, which makes the code half as large again):
  // the box is shown application modal, as exec() shows it, and goes when
  // answered. The click goes on at once with the stopped drawing, which
  // leaves the picture and its description as they are, so the box's
  // alert is all that a screen reader hears of it, as on the desktop.
  auto* box = new QMessageBox(QMessageBox::Warning, QString::fromUtf8(FrequencyWarningTitle),
                              QString::fromUtf8(FrequencyWarningText), QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->show();
#else
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(FrequencyWarningTitle),
                  QString::fromUtf8(FrequencyWarningText), QMessageBox::Ok, this);
  box.exec();
#endif
}

void frmVudavaduZiviVI::FollowPalette() {
  if (following_palette_) {
    return;
  }
  following_palette_ = true;
  // The window's own palette holds the face chosen last time; the system's is
  // what a window without one would have.
  const QPalette system = QApplication::palette(this);
  const QList<QLabel*> labels = findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  QColor face = system.color(QPalette::Active, QPalette::Button);
  if (!LabelsReadableOn(face, labels)) {
    face = Qt::white;  // where the darkest label colour keeps 5.1 : 1
  }
  // Set in every colour group, so that an inactive or disabled window
  // shows the same pairs.
  QPalette own = palette();
  own.setColor(QPalette::Button, face);
  setPalette(own);

  for (auto* button : findChildren<FaceButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    QPalette colours = button->palette();
    colours.setColor(
        QPalette::ButtonText,
        Readable(QApplication::palette(button).color(QPalette::Active, QPalette::ButtonText),
                 colours.color(QPalette::Active, QPalette::Button), TextContrast));
    button->setPalette(colours);
  }
  for (auto* box : findChildren<TextBox*>(QString(), Qt::FindDirectChildrenOnly)) {
    const QPalette box_system = QApplication::palette(box);
    QPalette colours = box->palette();
    // The base is the system's, but set on the box: a style may paint a box
    // whose palette leaves the base unset with a ground of its own
    // (windowsvista draws the theme's white), and the text is chosen for
    // the palette's base.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      colours.setBrush(group, QPalette::Base, box_system.brush(group, QPalette::Base));
    }
    colours.setColor(QPalette::Text, Readable(box_system.color(QPalette::Active, QPalette::Text),
                                              box_system.color(QPalette::Active, QPalette::Base),
                                              TextContrast, face));
    box->setPalette(colours);
  }
  following_palette_ = false;
}

bool frmVudavaduZiviVI::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // A new system palette reaches the window as ApplicationPaletteChange, and
  // only as a PaletteChange when it changes a colour the window does not set
  // itself.
  if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) {
    FollowPalette();
  }
  if (event->type() == QEvent::Paint && about_fonts_ == nullptr) {
    // Once the window is on screen, the information windows' fonts are
    // resolved and fitted between events, one label a turn of the event
    // loop, so that a first click on About Product or About Programmer does
    // not wait for fontconfig (over a millisecond a face where thousands of
    // fonts are installed).
    about_fonts_ = new QTimer(this);
    about_fonts_->setInterval(0);
    connect(about_fonts_, &QTimer::timeout, this, [this] {
      if (!PrepareAboutWindowFonts()) {
        about_fonts_->stop();
      }
    });
    about_fonts_->start();
  }
  if (event->type() == QEvent::Show) {
    LiftWaylandSizeLimits();
  } else if (event->type() == QEvent::Paint && size_limits_lifted_ && !frame_checked_) {
    // The first picture follows the compositor's first configure, by which
    // Qt knows whether it draws the title bar: where the compositor draws it,
    // the window geometry is the client size and the limits go back.
    frame_checked_ = true;
    if (windowHandle()->frameMargins().isNull()) {
      size_limits_lifted_ = false;
      windowHandle()->setMinimumSize(minimumSize());
      windowHandle()->setMaximumSize(maximumSize());
    }
  }
  if (event->type() == QEvent::ScreenChangeInternal) {
    // On a screen of another scale Qt 6.4 under X keeps the window's size in
    // device pixels, so its logical size changes with the scale, fixed size
    // or not (the window shows a quarter of itself at twice the scale). Once
    // that change is through, the fixed size is given back.
    if (keep_fixed_size_ != nullptr) keep_fixed_size_->start();
  }
  return handled;
}

void frmVudavaduZiviVI::LiftWaylandSizeLimits() {
  // Qt 6.4's Wayland plugin sends the client size as the window's smallest
  // and largest size (679 x 486) while the window geometry it sets holds the
  // title bar and frame it draws (685 x 519). The compositor measures both in
  // window-geometry units: mutter then finds the window too large, asks for
  // 679 x 486 and places the window anew at a later commit, often the first
  // click. Without limits the compositor takes the window at the size it
  // commits; the widget keeps its fixed size, which keep_fixed_size_ gives
  // back after any other size the compositor asks for. They are left out
  // before the first commit, as whether Qt draws the title bar is known only
  // at the compositor's first configure (see event()).
  QWindow* handle = windowHandle();
  if (handle == nullptr || !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    return;
  }
  frame_checked_ = false;
  handle->setMinimumSize(QSize(0, 0));
  handle->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  size_limits_lifted_ = true;
}

void frmVudavaduZiviVI::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (size_limits_lifted_ && size() != minimumSize() && keep_fixed_size_ != nullptr) {
    keep_fixed_size_->start();
  }
  // Only the platform resizes a window of fixed size to another size, on a
  // move to a screen of another scale, and the size is given back at once
  // (see event()); the pictures keep their width, and so their drawings.
  if (minimumSize() == maximumSize() && size() != minimumSize()) {
    return;
  }
  for (PicArea* pic : {AFPic_, RFPic_, AMPic_}) {
    const int client = width();
    // A negative outer width is no width: keep the last one.
    if (client < PictureMargin) {
      continue;
    }
    pic->SetWidth(static_cast<float>(client) - static_cast<float>(PictureMargin));
  }
}

void frmVudavaduZiviVI::closeEvent(QCloseEvent* event) {
  event->accept();
  Leave();
}

void frmVudavaduZiviVI::Leave() {
  OpenProductWebPage(this);
  EndProgram();
}

}  // namespace zoridozo
