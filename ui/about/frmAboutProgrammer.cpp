#include "ui/about/frmAboutProgrammer.h"

#include <QEvent>
#include <QIcon>

#include "AuthorInfo.h"
#include "ui/about/ClickLabel.h"
#include "ui/about/ClickTracker.h"
#include "ui/about/ImageControl.h"
#include "ui/about/LineControl.h"
#include "ui/common/Contrast.h"

namespace zoridozo {

namespace {

constexpr QRgb Background = 0xFFFF80;
constexpr QRgb Olive = 0x808000;

}  // namespace

AuthorTexts BuiltInAuthorTexts() {
  return {QString::fromUtf8(AuthorName), QString::fromUtf8(AuthorQualification),
          QString::fromUtf8(AuthorProfession), QString::fromUtf8(AuthorPhone)};
}

frmAboutProgrammer::frmAboutProgrammer(const AuthorTexts& author, QWidget* parent)
    : InformationWindow(QStringLiteral("About Programmer"), QSize(Px(6705), Px(3030)), Background,
                        parent) {
  setObjectName(QStringLiteral("frmAboutProgrammer"));
  setWindowIcon(QIcon(QStringLiteral(":/author-icon.png")));
  // Made back to front: each new child lies in front of the ones before it.
  const std::array<LabelText, 5> texts = LabelTexts(author);
  CreatePictures();
  CreateLabels(texts);
  CreateBanner(texts[4]);
  // A click on the bare background hides the window too.
  new ClickTracker(this, [this] { Form_Click(); });
}

void frmAboutProgrammer::CreatePictures() {
  Image1_ = new ImageControl(QStringLiteral(":/author-photo.jpg"), this);
  Image1_->setObjectName(QStringLiteral("Image1"));
  Image1_->setGeometry(TwipRect(120, 840, 1905, 2010));
  Image1_->setAccessibleName(QStringLiteral("Photograph of the author"));
  connect(Image1_, &ImageControl::clicked, this, &frmAboutProgrammer::Image1_Click);
  SetReadingStart(Image1_);
}

QColor frmAboutProgrammer::DetailsColour() const {
  // The system's window text, unless it vanishes on the fixed yellow (the
  // near-white of a dark theme).
  return Readable(palette().color(QPalette::Active, QPalette::WindowText), QColor(Background),
                  TextContrast);
}

void frmAboutProgrammer::changeEvent(QEvent* event) {
  InformationWindow::changeEvent(event);
  if (event->type() != QEvent::PaletteChange) {
    return;
  }
  const QColor text = DetailsColour();
  for (ClickLabel* label : lblLabel_) {
    if (label != nullptr && label->palette().color(QPalette::WindowText) != text) {
      QPalette colours = label->palette();
      colours.setColor(QPalette::WindowText, text);
      label->setPalette(colours);
    }
  }
}

std::array<LabelText, 5> frmAboutProgrammer::LabelTexts(const AuthorTexts& author) {
  const QFont details = CaptionFont(Face::Sans, 13, true);
  return {{
      {QStringLiteral("lblLabel0"), TwipRect(2160, 840, 4335, 495), author.name,
       CaptionFont(Face::Serif, 29, true)},
      {QStringLiteral("lblLabel1"), TwipRect(2160, 1440, 4095, 255), author.qualification, details},
      {QStringLiteral("lblLabel2"), TwipRect(2160, 1800, 4095, 615), author.profession, details},
      {QStringLiteral("lblLabel3"), TwipRect(2160, 2640, 4095, 255),
       QStringLiteral("Contact #. ") + author.phone, details},
      {QStringLiteral("Label1"), TwipRect(1320, 120, 4335, 615), QStringLiteral("About Programmer"),
       CaptionFont(Face::Condensed, 29, false)},
  }};
}

void frmAboutProgrammer::CreateLabels(const std::array<LabelText, 5>& texts) {
  const QColor text = DetailsColour();
  lblLabel_[0] = CreateLabel(texts[0], text, false);
  // The rule under the name lies in its label's last two pixel rows.
  Line1_ = new LineControl(Px(2160), Px(6600), Px(1320) - 1, 2, QColor(Olive), this);
  Line1_->setObjectName(QStringLiteral("Line1"));
  Line1_->raise();
  for (std::size_t index = 1; index < lblLabel_.size(); ++index) {
    lblLabel_[index] = CreateLabel(texts[index], text, false);
  }
  // The photograph is where a screen reader starts reading, and it reads the
  // window's short texts only with the focused object: the photograph says
  // whom it shows.
  Image1_->setAccessibleDescription(texts[0].caption + QStringLiteral(", ") + texts[1].caption);
  for (int index = 0; index < static_cast<int>(lblLabel_.size()); ++index) {
    connect(lblLabel_[static_cast<std::size_t>(index)], &ClickLabel::clicked, this,
            [this, index] { lblLabel_Click(index); });
  }
}

void frmAboutProgrammer::CreateBanner(const LabelText& title) {
  // The banner is two pixels wider than the client area and is clipped there.
  Image2_ = new ImageControl(QStringLiteral(":/banner.gif"), this);
  Image2_->setObjectName(QStringLiteral("Image2"));
  Image2_->setGeometry(TwipRect(0, 0, 6735, 735));
  Image2_->setAccessibleName(QStringLiteral("Banner"));
  Image2_->raise();
  // Transparent, so the banner shows around the letters of the title.
  Label1_ = CreateLabel(title, QColor(Olive), false);
}

void frmAboutProgrammer::Form_Click() {
  HideWindow();
}

void frmAboutProgrammer::Image1_Click() {
  HideWindow();
}

void frmAboutProgrammer::lblLabel_Click(int /*index*/) {
  HideWindow();
}

}  // namespace zoridozo
