/*
 * Moves note text between the editor and the system clipboard as plain text, reporting an absent
 * clipboard through the return value.
 */
#include "services/learning_notes/learning_note_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace corvanta {

QVariantMap LearningNoteClipboardData::toBridgeMap() const {
    // An absent html becomes an empty string, so both keys are always in the map.
    return {{QStringLiteral("html"), html.value_or(QString())}, {QStringLiteral("text"), text}};
}

std::optional<LearningNoteClipboardData> readLearningNoteClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return std::nullopt;
    }
    const QString text = clipboard->text();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return LearningNoteClipboardData{std::nullopt, text};
}

bool writeLearningNoteClipboard(const LearningNoteClipboardPayload& payload) {
    // QGuiApplication::clipboard needs a GUI application; with a console one, or none, the cast
    // gives null.
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::clipboard()
                                : nullptr;
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setText(payload.html);
    // Reading the text back shows whether the clipboard took it.
    return clipboard->text() == payload.html;
}

}  // namespace corvanta
