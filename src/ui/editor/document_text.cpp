#include "ui/editor/document_text.h"

#include <QTextDocument>

namespace quilmere::ui {

QString document_text(const QTextDocument& document) {
    // The raw text keeps NBSP and U+2028, which toPlainText() would turn into a space and an
    // LF. Blocks are joined by U+2029 there; no other U+2029 can be in the document, because
    // inserting one starts a new block.
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

}  // namespace quilmere::ui
