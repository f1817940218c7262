#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace corvanta {

// What a paste into the editor reads: on this platform the clipboard's plain text only.
struct LearningNoteClipboardData {
    std::optional<QString> html;
    QString text;

    QVariantMap toBridgeMap() const;
};

struct LearningNoteClipboardPayload {
    QString html;

    static LearningNoteClipboardPayload fromHtml(const QString& html) { return {html}; }
};

// The clipboard's plain text, or none when it holds none.
std::optional<LearningNoteClipboardData> readLearningNoteClipboard();
// The note's HTML as plain text; false when there is no clipboard to write to.
bool writeLearningNoteClipboard(const LearningNoteClipboardPayload& payload);

}  // namespace corvanta
