/*
 * Builds the product window from a host name: four texts that hide the window when clicked, a link
 * that opens the web page, and a rule. LabelTexts is the one source of captions, rectangles and
 * fonts, both for the labels made here and for fitting their fonts ahead of time. The constructor
 * makes the labels first and the rule last, since later children lie in front.
 */
#include "ui/about/frmAboutProduct.h"

#include <QIcon>
#include <QWindow>
#include <algorithm>

#include "ui/about/ClickLabel.h"
#include "ui/about/LineControl.h"
#include "ui/platform/WebPageLauncher.h"

namespace zoridozo {

namespace {

// These values carry no alpha byte; QColor built from a QRgb ignores alpha and is opaque.
constexpr QRgb Background = 0xFFFFFF;
constexpr QRgb Rust = 0xC04000;
constexpr QRgb Brown = 0x804000;
constexpr QRgb LinkBlue = 0x0000FF;
constexpr QRgb NoteGreen = 0x00C000;

constexpr std::string_view Description =
    "D.A.E. (Electronics) and (Electrical) students study in their books that how to draw "
    "Amplitude Modulated signal and that how the audio signal is amplitude modelated on the "
    "radio signal. This software helps them understand this topic.";

constexpr std::string_view Availability =
    "This product is quite free and available on the Dazozuro Website";

// Only digits and dots count, so a host with a port or an IPv6 address is not numeric here.
bool IsNumericAddress(std::string_view host) {
  return std::all_of(host.begin(), host.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

}  // namespace

QString DonationDomain(std::string_view host) {
  const std::size_t first_dot = host.find('.');
  if (first_dot == std::string_view::npos || IsNumericAddress(host)) {
    return QString::fromUtf8(host);
  }
  // Only one label is dropped: "a.b.example.com" gives "b.example.com". For "example.com" the rest
  // is "com", which has no dot, so the host stays whole.
  const std::string_view rest = host.substr(first_dot + 1);
  if (rest.find('.') == std::string_view::npos) {
    return QString::fromUtf8(host);
  }
  return QString::fromUtf8(rest);
}

QString DonationNote(std::string_view host) {
  return QStringLiteral("Note: Contribute on page ") + DonationDomain(host) +
         QStringLiteral("/donate") + QStringLiteral(" if you liked this") +
         QString(18, QLatin1Char(' ')) + QStringLiteral("utility software.");
}

frmAboutProduct::frmAboutProduct(std::string_view host, QWidget* parent)
    : InformationWindow(QStringLiteral("About Vudavadu Zivi VI"), QSize(Px(7020), Px(3315)),
                        Background, parent) {
  setObjectName(QStringLiteral("frmAboutProduct"));
  CreateLabels(host);
  CreateLine();
}

// The order matters where opaque labels overlap: the description starts at 600, while the title
// ends at 120 + 495 = 615 and must lie in front to keep its last rows.
std::array<LabelText, 5> frmAboutProduct::LabelTexts(std::string_view host) {
  return {{
      {QStringLiteral("lbl3"), TwipRect(120, 2640, 6855, 495), DonationNote(host),
       CaptionFont(Face::Sans, 13, true)},
      {QStringLiteral("lblLink"), TwipRect(1440, 2160, 4335, 375), QString::fromUtf8(host),
       CaptionFont(Face::Sans, 18, false)},
      {QStringLiteral("lbl2"), TwipRect(120, 1875, 6855, 255), QString::fromUtf8(Availability),
       CaptionFont(Face::Sans, 13, false)},
      {QStringLiteral("lbl1"), TwipRect(120, 600, 6855, 1215), QString::fromUtf8(Description),
       CaptionFont(Face::Serif, 16, true)},
      {QStringLiteral("lbl0"), TwipRect(120, 120, 6615, 495),
       QStringLiteral("Zoridozo Dovu Devivived Erevavuzid"),
       CaptionFont(Face::Serif, 24, true, true)},
  }};
}

void frmAboutProduct::CreateLabels(std::string_view host) {
  // Made back to front, in LabelTexts' order.
  const std::array<LabelText, 5> texts = LabelTexts(host);
  // lbl_ counts from the title down while the texts run back to front, so texts[0] is lbl_[3]. A
  // change of order in LabelTexts must be matched here.
  lbl_[3] = CreateLabel(texts[0], QColor(NoteGreen), true);
  lblLink_ = CreateLabel(texts[1], QColor(LinkBlue), true, Qt::AlignHCenter);
  lblLink_->MarkAsLink();
  SetReadingStart(lblLink_);
  lbl_[2] = CreateLabel(texts[2], QColor(Rust), true);
  lbl_[1] = CreateLabel(texts[3], QColor(Brown), true);
  lbl_[0] = CreateLabel(texts[4], QColor(Rust), true);

  for (int index = 0; index < static_cast<int>(lbl_.size()); ++index) {
    // The index is captured by value, as the loop variable is gone by the time of a click.
    connect(lbl_[static_cast<std::size_t>(index)], &ClickLabel::clicked, this,
            [this, index] { lbl_Click(index); });
  }
  connect(lblLink_, &ClickLabel::clicked, this, &frmAboutProduct::lblLink_Click);
}

// The description reaches down to 600 + 1215 = 1815, past the rule's top at 1800, and is opaque;
// made before it, the rule would be covered.
void frmAboutProduct::CreateLine() {
  // The rule runs past the right edge of the client area and is clipped there.
  Line1_ = new LineControl(Px(0), Px(7080), Px(1800), 1, QColor(Rust), this);
  Line1_->setObjectName(QStringLiteral("Line1"));
  Line1_->raise();
}

void frmAboutProduct::showEvent(QShowEvent* event) {
  // The window has no icon of its own. Left alone, Qt would hand it the
  // program's icon; a null icon on the native window leaves the choice to the
  // window manager, which shows its default.
  if (QWindow* native = windowHandle()) {
    native->setIcon(QIcon());
  }
  // The base class gives the link the focus, so this call must stay.
  InformationWindow::showEvent(event);
}

// Hiding ends exec() with Accepted, so ShowAboutProduct keeps this window and shows it again next
// time.
void frmAboutProduct::lbl_Click(int /*index*/) {
  HideWindow();
}

void frmAboutProduct::lblLink_Click() {
  OpenProductWebPage(this);
}

}  // namespace zoridozo
