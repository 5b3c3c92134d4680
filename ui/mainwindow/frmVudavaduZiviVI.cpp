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
#include <initializer_list>

#include "signal/Numeric.h"
#include "signal/PictureAreas.h"
#include "ui/about/AboutWindows.h"
#include "ui/common/CaptionFont.h"
#include "ui/common/Contrast.h"
#include "ui/common/FontFit.h"
#include "ui/common/Twips.h"
#include "ui/mainwindow/FaceButton.h"
#include "ui/mainwindow/MainWindowAccessibility.h"
#include "ui/mainwindow/PercentBox.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/mainwindow/TextBox.h"
#include "ui/platform/WebPageLauncher.h"

namespace {

using zoridozo::Px;
using zoridozo::TwipRect;

constexpr int kClientWidth = Px(zoridozo::ClientWidthTwips);
constexpr int kClientHeight = Px(7290);

// The bitmap face "MS Sans Serif" in its 8.25 pt and 9.75 pt sizes, at 96 dpi.
// Whatever sans face stands in for it has blanks of its own width: the
// tracking of the labels and boxes is measured on the face the font resolves
// to once the rows are laid out (0.75 pixel for Liberation Sans).
constexpr int kButtonPixels = 11;
constexpr int kTextPixels = 13;

QFont TextFont() {
  return zoridozo::CaptionFont(zoridozo::Face::Sans, kTextPixels, true);
}

// The row of `label` with `box` over its run of blanks; `covered_from` is
// where something in front of the label starts, if anything does.
zoridozo::SentenceRow Row(const QLabel& label, const QWidget& box, int covered_from = 0) {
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
  static const double light_face = zoridozo::RelativeLuminance(QColor(0xEF, 0xEF, 0xEF));
  if (zoridozo::RelativeLuminance(face) >= light_face) {
    return true;
  }
  for (const QLabel* label : labels) {
    if (zoridozo::ContrastRatio(label->palette().color(QPalette::WindowText), face) <
        zoridozo::TextContrast) {
      return false;
    }
  }
  return true;
}

QString Sentence(const char* before, int blanks, const char* after) {
  return QLatin1String(before) + QString(blanks, QLatin1Char(' ')) + QLatin1String(after);
}

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

frmVudavaduZiviVI::frmVudavaduZiviVI(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  zoridozo::ExposeMainWindow(this);
  setObjectName(QStringLiteral("frmVudavaduZiviVI"));
  setWindowTitle(QStringLiteral("Zoridozo Dovu Devivived Erevavuzid"));
  // The 32 x 32 icon alone: decoding the large rendering as well would add
  // a few milliseconds to every start.
  setWindowIcon(PngIcon(QStringLiteral(":/app-icon.png")));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  Pi = zoridozo::PiSingle;

  const QFont boldButton = zoridozo::CaptionFont(zoridozo::Face::Sans, kButtonPixels, true);
  const QFont plainButton = zoridozo::CaptionFont(zoridozo::Face::Sans, kButtonPixels, false);

  // Created in tab order.
  afPic_ = createPicArea(zoridozo::AudioPicture, tr("Audio frequency waveform"));
  rfPic_ = createPicArea(zoridozo::RadioPicture, tr("Radio frequency waveform"));
  amPic_ = createPicArea(zoridozo::ModulatedPicture, tr("Amplitude modulated waveform"));
  QPushButton* afBtn =
      createButton("AFBtn", TwipRect(3600, 1500, 3855, 495),
                   QStringLiteral("Draw &Audio Frequency"), qRgb(0xFF, 0xC0, 0x80), boldButton);
  QPushButton* rfBtn =
      createButton("RFBtn", TwipRect(3600, 3420, 3855, 495),
                   QStringLiteral("Draw &Radio Frequency"), qRgb(0xFF, 0xC0, 0x80), boldButton);
  QPushButton* amBtn = createButton("AMBtn", TwipRect(3600, 6720, 3855, 495),
                                    QStringLiteral("Draw &Amplitue Modulated Signal"),
                                    qRgb(0x00, 0xFF, 0x00), boldButton);
  // The caption's typo stays on screen; a screen reader says the word.
  amBtn->setAccessibleName(QStringLiteral("Draw Amplitude Modulated Signal"));
  af_ = createBox(new zoridozo::TextBox(this), "AF", TwipRect(2400, 1560, 495, 285),
                  QStringLiteral("50"), tr("Audio frequency in hertz"));
  QLabel* label1 = createLabel("Label1", TwipRect(240, 1560, 3135, 255),
                               Sentence("Audio Frequency:", 15, "Hz"), qRgb(0xC0, 0x40, 0x00));
  rf_ = createBox(new zoridozo::TextBox(this), "RF", TwipRect(2400, 3480, 495, 285),
                  QStringLiteral("400"), tr("Radio frequency in hertz"));
  QLabel* label2 = createLabel("Label2", TwipRect(240, 3480, 3255, 255),
                               Sentence("Radio Frequency:", 14, "Hz"), qRgb(0xC0, 0x40, 0x00));
  percT_ = new PercentBox(this);
  createBox(percT_, "PercT", TwipRect(2760, 6720, 495, 285), QStringLiteral("80"),
            tr("Percentage modulation"));
  QLabel* label3 = createLabel("Label3", TwipRect(240, 6720, 3495, 255),
                               Sentence("Percentage Modulation:", 10, "%"), qRgb(0x00, 0x80, 0x00));
  QPushButton* cmdExit = createButton("cmdExit", TwipRect(7680, 6720, 2295, 495),
                                      QStringLiteral("&Exit"), qRgb(0xFF, 0x80, 0x80), plainButton);
  QPushButton* cmdAboutProduct =
      createButton("cmdAboutProduct", TwipRect(7560, 1500, 2295, 495),
                   QStringLiteral("&About Product"), qRgb(0xC0, 0xC0, 0xFF), plainButton);
  QPushButton* command1 =
      createButton("Command1", TwipRect(7560, 3420, 2295, 495), QStringLiteral("&About Programmer"),
                   qRgb(0xC0, 0xC0, 0xFF), plainButton);

  label1->setBuddy(af_);
  label2->setBuddy(rf_);
  label3->setBuddy(percT_);
  // Labels lie below everything else; Label3's right end is under AMBtn.
  for (QLabel* label : {label1, label2, label3}) {
    label->lower();
  }
  // Each box covers exactly its label's run of blanks, with "Hz" or "%"
  // visible after it, in whichever face the font resolved to.
  const zoridozo::SentenceRow rows[] = {Row(*label1, *af_), Row(*label2, *rf_),
                                        Row(*label3, *percT_, amBtn->x())};
  const QFont text = zoridozo::SentenceFont(TextFont(), rows);
  for (QWidget* sentence :
       std::initializer_list<QWidget*>{label1, af_, label2, rf_, label3, percT_}) {
    sentence->setFont(text);
  }

  const std::initializer_list<QWidget*> tabOrder = {
      afPic_, rfPic_, amPic_, afBtn,   rfBtn,           amBtn,
      af_,    rf_,    percT_, cmdExit, cmdAboutProduct, command1};
  for (auto it = tabOrder.begin(); it + 1 != tabOrder.end(); ++it) {
    setTabOrder(*it, *(it + 1));
  }
  afPic_->setFocus();
  // Equal minimum and maximum sizes are what tells the window manager that
  // the border is fixed.
  setFixedSize(kClientWidth, kClientHeight);

  FollowPalette();

  // Each picture area's accessible description follows its drawing.
  // Only the texts the drawing read are copied: a box may hold a long text.
  const auto describe = [this](PicArea* pic, zoridozo::Drawing drawing) {
    using zoridozo::Drawing;
    const std::string af = drawing != Drawing::Carrier ? AFText() : std::string();
    const std::string rf = drawing != Drawing::Audio ? RFText() : std::string();
    const std::string perct = drawing == Drawing::Modulated ? PercTText() : std::string();
    pic->Describe(drawing, {af, rf, perct});
  };
  connect(afBtn, &QPushButton::clicked, this, [this, describe] {
    DrawAudioFrequency();
    afPic_->update();
    describe(afPic_, zoridozo::Drawing::Audio);
  });
  connect(rfBtn, &QPushButton::clicked, this, [this, describe] {
    DrawRadioFrequency();
    rfPic_->update();
    describe(rfPic_, zoridozo::Drawing::Carrier);
  });
  connect(amBtn, &QPushButton::clicked, this, [this, describe] {
    DrawModulatedSignal();
    amPic_->update();
    describe(amPic_, zoridozo::Drawing::Modulated);
  });
  connect(cmdExit, &QPushButton::clicked, this, [this] { leave(); });
  connect(cmdAboutProduct, &QPushButton::clicked, this,
          [this] { zoridozo::ShowAboutProduct(this); });
  connect(command1, &QPushButton::clicked, this, [this] { zoridozo::ShowAboutProgrammer(this); });
}

PicArea* frmVudavaduZiviVI::createPicArea(const zoridozo::PictureArea& area, const QString& role) {
  auto* pic = new PicArea(
      QRect(area.LeftPixels(), area.TopPixels(), area.WidthPixels(), area.HeightPixels()),
      area.background, this);
  pic->setObjectName(Utf8(area.name));
  pic->setAccessibleName(role);
  return pic;
}

QPushButton* frmVudavaduZiviVI::createButton(const char* name, const QRect& geometry,
                                             const QString& caption, QRgb face, const QFont& font) {
  // A flat face in its colour; Enter on the focused button clicks it.
  auto* button = new zoridozo::FaceButton(caption, this);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  button->setFont(font);
  // The face is fixed; the caption keeps the system's button-text colour where
  // it reads on the face (FollowPalette).
  QPalette palette = button->palette();
  palette.setColor(QPalette::Button, QColor(face));
  button->setPalette(palette);
  // Neither Enter nor Escape belongs to any button.
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
  return button;
}

zoridozo::TextBox* frmVudavaduZiviVI::createBox(zoridozo::TextBox* box, const char* name,
                                                const QRect& geometry, const QString& text,
                                                const QString& role) {
  box->setObjectName(QLatin1String(name));
  box->setGeometry(geometry);
  box->setFont(TextFont());
  // A text box of our own: no length limit, and as fast with a megabyte of
  // text as with two characters.
  box->SetText(text);
  box->setAccessibleName(role);
  return box;
}

QLabel* frmVudavaduZiviVI::createLabel(const char* name, const QRect& geometry,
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

std::string frmVudavaduZiviVI::AFText() const {
  return af_->Text().toStdString();
}
std::string frmVudavaduZiviVI::RFText() const {
  return rf_->Text().toStdString();
}
std::string frmVudavaduZiviVI::PercTText() const {
  return percT_->Text().toStdString();
}

zoridozo::PlotSurface& frmVudavaduZiviVI::AFPic() {
  return afPic_->Surface();
}
zoridozo::PlotSurface& frmVudavaduZiviVI::RFPic() {
  return rfPic_->Surface();
}
zoridozo::PlotSurface& frmVudavaduZiviVI::AMPic() {
  return amPic_->Surface();
}

void frmVudavaduZiviVI::ShowFrequencyWarning() {
  QMessageBox box(QMessageBox::Warning, Utf8(zoridozo::FrequencyWarningTitle),
                  Utf8(zoridozo::FrequencyWarningText), QMessageBox::Ok, this);
  box.exec();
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

  for (auto* button : findChildren<zoridozo::FaceButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    QPalette colours = button->palette();
    colours.setColor(
        QPalette::ButtonText,
        zoridozo::Readable(
            QApplication::palette(button).color(QPalette::Active, QPalette::ButtonText),
            colours.color(QPalette::Active, QPalette::Button), zoridozo::TextContrast));
    button->setPalette(colours);
  }
  for (auto* box : findChildren<zoridozo::TextBox*>(QString(), Qt::FindDirectChildrenOnly)) {
    const QPalette box_system = QApplication::palette(box);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Text,
                     zoridozo::Readable(box_system.color(QPalette::Active, QPalette::Text),
                                        box_system.color(QPalette::Active, QPalette::Base),
                                        zoridozo::TextContrast));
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
  return handled;
}

void frmVudavaduZiviVI::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (PicArea* pic : {afPic_, rfPic_, amPic_}) {
    const int client = width();
    // A negative outer width is no width: keep the last one.
    if (client < zoridozo::PictureMargin) {
      continue;
    }
    pic->SetWidth(static_cast<float>(client) - static_cast<float>(zoridozo::PictureMargin));
  }
}

void frmVudavaduZiviVI::closeEvent(QCloseEvent* event) {
  event->accept();
  leave();
}

void frmVudavaduZiviVI::leave() {
  zoridozo::OpenProductWebPage(this);
  zoridozo::EndProgram();
}
