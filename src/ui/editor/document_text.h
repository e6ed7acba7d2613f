#pragma once

#include <QString>

class QTextDocument;

namespace quilmere::ui {

// A document's text exactly as it holds it: paragraph breaks as LF, every other character
// (NBSP, U+2028, U+0085, ...) untouched. QTextDocument::toPlainText() would change them.
QString document_text(const QTextDocument& document);

}  // namespace quilmere::ui
