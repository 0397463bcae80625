#pragma once

#include <QString>

namespace dialogs {

// The About window's words that come from the skin and the modules (the
// skin's about text and disclaimer, each module's credit line) in the
// interface language. Skins and modules describe themselves in English; the
// words of the default skin and the bundled modules are translated with the
// program's own texts, any other text is shown as its description gives it.
QString shippedAboutText(const QString& text);

} // namespace dialogs
