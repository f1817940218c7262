#pragma once

#include <QObject>
#include <QStringList>

#include "pages/learning_notes/editor/learning_note_tiptap_web_view_state.h"

namespace corvanta::testing {

// The editor side of the rich-text web view: records the page's changes and saves, and
// accepts every save.
class RecordingTiptapHost : public QObject, public LearningNoteTiptapHost {
public:
    QStringList changes;
    QStringList saves;
    int deletes = 0;
    void tiptapChanged(const QString& html) override { changes << html; }
    QCoro::Task<bool> tiptapSave(QString html) override {
        saves << html;
        co_return true;
    }
    QCoro::Task<> tiptapDelete() override {
        ++deletes;
        co_return;
    }
};

}  // namespace corvanta::testing
