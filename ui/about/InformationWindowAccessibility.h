#pragma once

namespace zoridozo {

// Makes the information windows what assistive technology should see: each a
// modal dialog while shown modally, its clickable texts and pictures with a
// press action that does what their click does, the link a link, the rules
// left out. Call it first in each window's constructor, before its controls
// exist; the first call is the one that counts. Never throws.
void ExposeInformationWindows();

}  // namespace zoridozo
