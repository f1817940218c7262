/*
 * Builds the web page that hosts the note editor and the scripts that talk to it, and interprets
 * what scripts return. buildLearningNoteTiptapDocument() fills a shell text with theme, nonce,
 * channel script, start values and bundle. The scripts that set or get content, saving state and
 * badge call window.learningNoteTiptap directly, so it must exist by then;
 * learningNoteReadyScript() tests for that. Note text and translations pass through
 * learningNoteScriptJson() on their way into a script. Running the scripts is left to the caller.
 */
#include "learning_note_tiptap_document.h"

#include "l10n/uii18n.h"
#include "services/learning_notes/learning_note_text.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"


namespace corvanta {

namespace {

// Each entry is both the UiI18n lookup key and the property name under window.__learningNoteI18n,
// so a text the page looks up there has to be listed here.
const char* const kTranslationKeys[] = {
    "note.editor.placeholder",
    "common.save.notes",
    "common.delete",
    "common.paste",
    "common.clear",
    "learningNotes.toolbar.insertTable",
    "learningNotes.toolbar.addColumnBefore",
    "learningNotes.toolbar.addColumnAfter",
    "learningNotes.toolbar.deleteColumn",
    "learningNotes.toolbar.addRowBefore",
    "learningNotes.toolbar.addRowAfter",
    "learningNotes.toolbar.deleteRow",
    "learningNotes.toolbar.deleteTable",
    "learningNotes.toolbar.paragraph",
    "learningNotes.toolbar.headingOne",
    "learningNotes.toolbar.headingTwo",
    "learningNotes.toolbar.moreToolsLeft",
    "learningNotes.toolbar.moreToolsRight",
    "learningNotes.toolbar.toolbarLabel",
    "learningNotes.toolbar.bold",
    "learningNotes.toolbar.italic",
    "learningNotes.toolbar.underline",
    "learningNotes.toolbar.fontSize",
    "learningNotes.toolbar.table",
    "learningNotes.toolbar.bulletList",
    "learningNotes.toolbar.orderedList",
    "learningNotes.toolbar.horizontalRule",
    "learningNotes.toolbar.highlight",
    "learningNotes.toolbar.deleteNote",
    "learningNotes.toolbar.saveNote",
    "learningNotes.toolbar.saving",
    "learningNotes.toolbar.charactersTotal",
    "learningNotes.toolbar.local",
};

// The markers must match the shell text exactly; one that is not found leaves its part out without
// an error.
const QString kMarker = QStringLiteral("/* LEARNING_NOTE_TIPTAP_BUNDLE */");
const QString kChannelMarker = QStringLiteral("/* LEARNING_NOTE_WEB_CHANNEL */");
const QString kNonceMarker = QStringLiteral("__LEARNING_NOTE_NONCE__");
// The closing bracket is left off so that an attribute can be added straight after it.
const QString kRootTag = QStringLiteral("<html lang=\"zh-CN\"");

// Replaces the first match alone and does not search the inserted text. Without a match the text
// comes back unchanged.
QString replaceFirst(const QString& text, const QString& from, const QString& to) {
    const qsizetype at = text.indexOf(from);
    if (at < 0) {
        return text;
    }
    QString out = text;
    out.replace(at, from.size(), to);
    return out;
}

}  // namespace

Json learningNoteEditorTranslations() {
    Json texts = Json::object();
    for (const char* key : kTranslationKeys) {
        texts[key] = UiI18n::tr(QLatin1String(key)).toStdString();
    }
    return texts;
}

QString learningNoteScriptJson(const Json& value) {
    const QString json = QString::fromStdString(jsonDump(value));
    QString out;
    out.reserve(json.size());
    for (const QChar ch : json) {
        switch (ch.unicode()) {
            case u'<':
                out += QStringLiteral("\\u003c");
                break;
            case u'>':
                out += QStringLiteral("\\u003e");
                break;
            case u'&':
                out += QStringLiteral("\\u0026");
                break;
            // The line and paragraph separators may stand raw in JSON, but older JavaScript
            // engines take them as line ends, which break a string literal.
            case 0x2028:
                out += QStringLiteral("\\u2028");
                break;
            case 0x2029:
                out += QStringLiteral("\\u2029");
                break;
            default:
                out += ch;
        }
    }
    return out;
}

QString buildLearningNoteTiptapDocument(const LearningNoteTiptapDocumentParts& parts,
                                        const Json& translations) {
    QString document = replaceFirst(
        parts.shell, kRootTag,
        kRootTag + (parts.dark ? QStringLiteral(" data-theme=\"dark\"")
                               : QStringLiteral(" data-theme=\"light\"")));
    // The globals are assigned ahead of the bundle, so its code finds them when it runs.
    const QString injected =
        QStringLiteral("window.__learningNoteI18n = ") + learningNoteScriptJson(translations) +
        QStringLiteral(";\nwindow.__learningNoteInitialHtml = ") +
        learningNoteScriptJson(Json(parts.initialHtml.toStdString())) +
        QStringLiteral(";\nwindow.__learningNoteIsLocal = ") +
        (parts.isLocal ? QStringLiteral("true") : QStringLiteral("false")) +
        QStringLiteral(";\nwindow.__learningNotePlaceholder = ") +
        learningNoteScriptJson(Json(parts.placeholder.toStdString())) +
        QStringLiteral(";\n") + parts.bundle;
    // The nonce goes in first: the bundle and the note text are never searched for it.
    document.replace(kNonceMarker, parts.nonce);
    // The channel script goes in before the note, so a note that happens to contain the channel
    // marker keeps it as text.
    document = replaceFirst(document, kChannelMarker, parts.channelScript);
    return replaceFirst(document, kMarker, injected);
}

QString learningNoteSetSavingScript(bool saving) {
    return QStringLiteral("window.learningNoteTiptap.setSaving(") +
           (saving ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(");");
}

// The page gets its first value through window.__learningNoteIsLocal; this passes a later one.
QString learningNoteSetLocalBadgeScript(bool isLocal) {
    return QStringLiteral("window.learningNoteTiptap.setLocalBadge(") +
           (isLocal ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(");");
}

// Sets the same attribute the built document starts with, so the theme can change without loading
// the page again.
QString learningNoteThemeScript(bool dark) {
    return dark ? QStringLiteral("document.documentElement.setAttribute(\"data-theme\", \"dark\");")
                : QStringLiteral("document.documentElement.setAttribute(\"data-theme\", \"light\");");
}

QString learningNoteReadyScript() {
    // Each step guards the next, so running this before the object exists gives false instead of
    // an exception. Boolean() makes an undefined result false as well.
    return QStringLiteral(
        "Boolean(window.learningNoteTiptap && typeof window.learningNoteTiptap.isReady === "
        "\"function\" && window.learningNoteTiptap.isReady());");
}

QString learningNoteSetContentScript(const QString& html) {
    return QStringLiteral("window.learningNoteTiptap.setContent(") +
           learningNoteScriptJson(Json(html.toStdString())) + QStringLiteral(", true);");
}

QString learningNoteGetHtmlScript() {
    return QStringLiteral("window.learningNoteTiptap.getHTML();");
}

// Accepts a plain string, a JSON-quoted string, or either of them under "value" in a map. The
// quoted text "abc" loses its quotes; the text 12 decodes to a number, not a string, and so comes
// back as it was.
QString learningNoteJavaScriptString(const QVariant& value) {
    QVariant inner = value;
    if (inner.typeId() == QMetaType::QVariantMap) {
        inner = inner.toMap().value(QStringLiteral("value"));
    }
    if (inner.typeId() != QMetaType::QString) {
        // A result of another type and a map without "value" both end as an empty string, which a
        // caller cannot tell from an empty note.
        return {};
    }
    const QString text = inner.toString();
    const Json decoded = jsonParse(text.toStdString());
    return decoded.is_string() ? QString::fromStdString(decoded.get<std::string>()) : text;
}

bool learningNoteJavaScriptTrue(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        // Nested maps are unwrapped one by one; a map without "value" yields an invalid QVariant
        // and so false.
        return learningNoteJavaScriptTrue(value.toMap().value(QStringLiteral("value")));
    }
    if (value.typeId() == QMetaType::QString) {
        // Case and outer spaces do not matter, and one pair of JSON quotes is accepted. A number
        // such as 1 falls through to false.
        const QString text = jsToLowerCase(jsTrim(value.toString()));
        return text == QLatin1String("true") || text == QLatin1String("\"true\"");
    }
    return false;
}

// Html that differs in markup still matches when both sides give the same trimmed plain text, so a
// change of formatting alone goes unnoticed here.
bool learningNoteMatchesExpectedHtml(const QString& actual, const QString& expected) {
    return actual == expected ||
           jsTrim(learningNotePlainText(actual)) == jsTrim(learningNotePlainText(expected));
}

// Judged by the plain text: html that yields nothing but whitespace counts as empty, whatever its
// markup.
bool learningNoteHasVisibleText(const QString& html) {
    return !jsTrim(learningNotePlainText(html)).isEmpty();
}

}  // namespace corvanta
