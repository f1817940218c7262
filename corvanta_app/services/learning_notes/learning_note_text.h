#pragma once

#include <QString>

namespace corvanta {

// The visible text of note HTML: parsed as an HTML5 fragment, scripts and styles skipped, block
// ends and line breaks as line feeds, at most two line feeds in a row, trimmed.
QString learningNotePlainText(const QString& html);
// User-perceived characters (extended grapheme clusters) of the plain text.
int learningNoteCharacterCount(const QString& html);
// Trimmed, with "b" renamed "strong" and "i" renamed "em" (attributes kept).
QString normalizeLearningNoteHtml(const QString& html);
// Plain text as escaped paragraphs; a blank line becomes "<p><br></p>".
QString learningNoteHtmlFromText(const QString& text);
// Clipboard HTML parsed as a document, without scripts, styles, meta and link elements: the
// body's inner HTML, normalised.
QString learningNoteHtmlFromClipboard(const QString& html);

}  // namespace corvanta
