#include "ui/mainwindow/frmVudavaduZiviVI.h"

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
#include "ui/about/AboutWindows.h"
#include "ui/common/CaptionFont.h"
#include "ui/common/Twips.h"
#include "ui/mainwindow/PercentBox.h"
#include "ui/mainwindow/PicArea.h"
#include "ui/mainwindow/TextBox.h"
#include "ui/platform/WebPageLauncher.h"

namespace {

using zoridozo::Px;
using zoridozo::TwipRect;

constexpr int kClientWidth = Px(10185);
constexpr int kClientHeight = Px(7290);
// The picture areas keep 8 pixels of margin on the left and 7 on the right.
constexpr int kPictureMargin = 15;

// The bitmap face "MS Sans Serif" in its 8.25 pt and 9.75 pt sizes, at 96 dpi.
// Liberation Sans (metrically Arial) is the nearest sans face, but its blank is
// narrower; 0.75 pixel of tracking brings each label's run of blanks back to
// the width of the box that sits over it, with "Hz" or "%" visible after it.
constexpr int kButtonPixels = 11;
constexpr int kTextPixels = 13;
constexpr qreal kTextTracking = 0.75;

QFont TextFont() {
  QFont font = zoridozo::CaptionFont(zoridozo::Face::Sans, kTextPixels, true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, kTextTracking);
  return font;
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
  afPic_ = createPicArea("AFPic", TwipRect(120, 120, 9975, 1335), qRgb(0xFF, 0xE0, 0xC0),
                         tr("Audio frequency waveform"));
  rfPic_ = createPicArea("RFPic", TwipRect(120, 2040, 9975, 1335), qRgb(0xFF, 0xE0, 0xC0),
                         tr("Radio frequency waveform"));
  amPic_ = createPicArea("AMPic", TwipRect(120, 3960, 9975, 2655), qRgb(0xC0, 0xFF, 0xC0),
                         tr("Amplitude modulated waveform"));
  QPushButton* afBtn =
      createButton("AFBtn", TwipRect(3600, 1500, 3855, 495),
                   QStringLiteral("Draw &Audio Frequency"), qRgb(0xFF, 0xC0, 0x80), boldButton);
  QPushButton* rfBtn =
      createButton("RFBtn", TwipRect(3600, 3420, 3855, 495),
                   QStringLiteral("Draw &Radio Frequency"), qRgb(0xFF, 0xC0, 0x80), boldButton);
  QPushButton* amBtn = createButton("AMBtn", TwipRect(3600, 6720, 3855, 495),
                                    QStringLiteral("Draw &Amplitue Modulated Signal"),
                                    qRgb(0x00, 0xFF, 0x00), boldButton);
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

  connect(afBtn, &QPushButton::clicked, this, [this] {
    DrawAudioFrequency();
    afPic_->update();
  });
  connect(rfBtn, &QPushButton::clicked, this, [this] {
    DrawRadioFrequency();
    rfPic_->update();
  });
  connect(amBtn, &QPushButton::clicked, this, [this] {
    DrawModulatedSignal();
    amPic_->update();
  });
  connect(cmdExit, &QPushButton::clicked, this, [this] { leave(); });
  connect(cmdAboutProduct, &QPushButton::clicked, this,
          [this] { zoridozo::ShowAboutProduct(this); });
  connect(command1, &QPushButton::clicked, this, [] { zoridozo::ShowAboutProgrammer(); });
}

PicArea* frmVudavaduZiviVI::createPicArea(const char* name, const QRect& geometry, QRgb background,
                                          const QString& role) {
  auto* pic = new PicArea(geometry, background, this);
  pic->setObjectName(QLatin1String(name));
  pic->setAccessibleName(role);
  return pic;
}

QPushButton* frmVudavaduZiviVI::createButton(const char* name, const QRect& geometry,
                                             const QString& caption, QRgb face, const QFont& font) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  button->setFont(font);
  // Only the face is set; the caption keeps the system's button-text colour.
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
  label->setAccessibleName(caption);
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

void frmVudavaduZiviVI::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (PicArea* pic : {afPic_, rfPic_, amPic_}) {
    const int client = width();
    // A negative outer width is no width: keep the last one.
    if (client < kPictureMargin) {
      continue;
    }
    pic->SetWidth(static_cast<float>(client) - static_cast<float>(kPictureMargin));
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
