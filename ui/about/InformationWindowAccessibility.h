#pragma once

class QDialog;

namespace zoridozo {

// Makes an information window what assistive technology should see: a
// modal dialog while shown modally, its clickable texts and pictures with a
// press action that does what their click does, the link a link, the rules
// left out. Call it first in the window's constructor, before its controls
// exist. Never throws.
void ExposeInformationWindow(QDialog* window);

}  // namespace zoridozo
