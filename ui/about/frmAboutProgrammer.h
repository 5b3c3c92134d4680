#pragma once

#include <QString>
#include <array>

#include "ui/about/InformationWindow.h"

namespace zoridozo {

class ClickLabel;
class ImageControl;
class LineControl;

// The author's details, as the author window shows them.
struct AuthorTexts {
  QString name;
  QString qualification;
  QString profession;  // up to two lines at the window's width
  QString phone;       // shown after "Contact #. "
};

// The texts set when the program was built.
[[nodiscard]] AuthorTexts BuiltInAuthorTexts();

// The author window: a banner with the title over it, the author's photograph,
// name, qualification, profession and telephone number. A click on the
// photograph, on any of the four texts or on the bare background hides it; a
// click in the banner band (banner or title) or on the rule does nothing.
// The four details are in the system's window-text colour, through the
// contrast rule of ui/common/Contrast.h on the yellow, and follow a new
// system palette. Never throws; a picture that cannot be read is left out.
class frmAboutProgrammer final : public InformationWindow {
  Q_OBJECT

 public:
  explicit frmAboutProgrammer(const AuthorTexts& author = BuiltInAuthorTexts(),
                              QWidget* parent = nullptr);

  // The window's labels for `author`: the name, the qualification, the
  // profession, the telephone line and the banner's title.
  [[nodiscard]] static std::array<LabelText, 5> LabelTexts(const AuthorTexts& author);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The colour of the four details on the yellow background.
  [[nodiscard]] QColor DetailsColour() const;

  void CreatePictures();
  void CreateLabels(const std::array<LabelText, 5>& texts);
  void CreateBanner(const LabelText& title);

  void Form_Click();
  void Image1_Click();
  void lblLabel_Click(int index);

  ImageControl* Image1_ = nullptr;
  ImageControl* Image2_ = nullptr;
  std::array<ClickLabel*, 4> lblLabel_{};
  ClickLabel* Label1_ = nullptr;
  LineControl* Line1_ = nullptr;
};

}  // namespace zoridozo
