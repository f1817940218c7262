#pragma once

#include "services/utils/json.h"

#include <QString>
#include <QVariant>

namespace corvanta {

// The editor page's interface texts, keyed as the page reads them, in the current language.
Json learningNoteEditorTranslations();

// A JSON value as script source that stays inert inside an HTML <script> element: "<", ">",
// "&", U+2028 and U+2029 become \u escapes, which decode to the same value.
QString learningNoteScriptJson(const Json& value);

struct LearningNoteTiptapDocumentParts {
    QString shell;
    QString bundle;
    // The Qt web channel's client script, run before the bundle.
    QString channelScript;
    bool dark = false;
    QString initialHtml;
    bool isLocal = false;
    // Shown while the note is empty; never part of the note.
    QString placeholder;
    // Marks the page's own inline scripts for its content security policy.
    QString nonce;
};

// The shell with the theme on its root element and, at its marker, the four globals and the
// bundle; each replacement at its first occurrence only.
QString buildLearningNoteTiptapDocument(const LearningNoteTiptapDocumentParts& parts,
                                        const Json& translations);

QString learningNoteSetSavingScript(bool saving);
QString learningNoteSetLocalBadgeScript(bool isLocal);
QString learningNoteThemeScript(bool dark);
QString learningNoteReadyScript();
QString learningNoteSetContentScript(const QString& html);
QString learningNoteGetHtmlScript();

// How the page's script results are read.
QString learningNoteJavaScriptString(const QVariant& value);
bool learningNoteJavaScriptTrue(const QVariant& value);
// Equal texts, or equal trimmed plain texts: markup the page rewrites still matches.
bool learningNoteMatchesExpectedHtml(const QString& actual, const QString& expected);
bool learningNoteHasVisibleText(const QString& html);

}  // namespace corvanta
