#pragma once

#include <QString>
#include <array>
#include <string_view>

#include "ui/about/InformationWindow.h"

namespace zoridozo {

class ClickLabel;
class LineControl;

// The domain that the note names for contributions: `host` without its first
// label, "example.com" for "www.example.com". A host that would lose its last
// dot that way ("example.com", "localhost") is a domain already and is kept
// whole, and so is a numeric address ("192.0.2.1"). Never empty for a
// non-empty host; never throws.
[[nodiscard]] QString DonationDomain(std::string_view host);

// The caption of the note: "Note: Contribute on page " + DonationDomain(host)
// + "/donate" + " if you liked this" + 18 blanks + "utility software.".
[[nodiscard]] QString DonationNote(std::string_view host);

// The product window: the program's name, what it is for, where to get it,
// a link to the product web page and a note on contributing. A click on any
// of its texts hides it; a click on the link asks for the product web page
// once, owned by this window, which stays shown. Never throws.
class frmAboutProduct final : public InformationWindow {
  Q_OBJECT

 public:
  // `host` is the caption of the link and the source of the note's domain.
  explicit frmAboutProduct(std::string_view host, QWidget* parent = nullptr);

  // The window's labels for `host`, back to front (each new child lies in
  // front of the ones before it): the note, the link, the availability, the
  // description and the title.
  [[nodiscard]] static std::array<LabelText, 5> LabelTexts(std::string_view host);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateLabels(std::string_view host);
  void CreateLine();

  void lbl_Click(int index);
  void lblLink_Click();

  std::array<ClickLabel*, 4> lbl_{};
  ClickLabel* lblLink_ = nullptr;
  LineControl* Line1_ = nullptr;
};

}  // namespace zoridozo
