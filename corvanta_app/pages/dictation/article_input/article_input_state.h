#pragma once

#include "article_token_value.h"
#include "pages/dictation/shared_widgets/dictation_row_cells/dictation_character_comparison.h"
#include "services/dictation/dictation_text_tokenizer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace corvanta {

// What one token's input field holds; the view's field mirrors it. Shared so that the first
// token's field survives a sentence change and the input method stays connected to it.
struct ArticleTokenField {
    QString text;
    // Caret offset; -1 for none.
    int caret = -1;
    int selectionStart = -1;
    DictationComposingRange composing;
    bool hasFocus = false;

    void setValue(const QString& value, int caretOffset = -1) {
        text = value;
        caret = caretOffset;
        selectionStart = caretOffset;
        composing = {};
    }
};

struct ArticleInputState {
    QString sentence;
    QStringList wordSplit;
    bool showOriginal = false;
    bool singleLineInput = false;
    QString value;
    QList<LongSentenceToken> tokens;
    QList<ArticleTokenValue> tokenValues;
    QList<std::shared_ptr<ArticleTokenField>> controllers;
    QList<QString> inputs;
    // One per token; bumping one redraws that token.
    QList<int> tokenRevisions;
    bool applyingValue = false;
    bool showAnswerAfterFill = false;
    bool revealAfterSubmit = false;
    std::optional<int> focusedIndex;

    void notifyToken(int index) {
        if (index >= 0 && index < tokenRevisions.size()) {
            ++tokenRevisions[index];
        }
    }
    void notifyAllTokens() {
        for (int& revision : tokenRevisions) {
            ++revision;
        }
    }
};

}  // namespace corvanta
