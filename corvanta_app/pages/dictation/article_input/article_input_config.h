#pragma once

#include "services/dictation/dictation_text_tokenizer.h"
#include "services/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace corvanta {

// The calls the tokenized input makes into the dictation session. Every call does nothing
// until the session side is connected.
class ArticleInputSession {
public:
    virtual ~ArticleInputSession() = default;
    // DictationModeState.setArticleShowWords.
    virtual void onShowWordsChanged(const QList<Json>& showWords) { Q_UNUSED(showWords); }
    // DictationModeState.setArticleShowWordToken.
    virtual void onTokenShowWordsChanged(int index, const Json& entry) {
        Q_UNUSED(index);
        Q_UNUSED(entry);
    }
    // Sets the session's answer text (caret at its end) when it differs.
    virtual void onChanged(const QString& text) { Q_UNUSED(text); }
    // PracticeInputController.handleSubmit.
    virtual void onSubmitted() {}
    // PracticeInputController.previousSubmitFromKeyboard.
    virtual void onPrevious() {}
    // Stops the sentence audio when it plays, else plays the sentence from the token.
    virtual void onToggleAudioFromToken(const LongSentenceToken& token) { Q_UNUSED(token); }
    virtual void onInputFocus() {}
    virtual void onDisplaySettings() {}
    virtual void onFavoriteToken(const LongSentenceToken& token) { Q_UNUSED(token); }
};

// The input's read-only view of the session, taken anew whenever the page scope changes.
struct ArticleInputConfig {
    QString sentence;
    QStringList wordSplit;
    QString value;
    QList<Json> initialShowWords;
    bool showOriginal = true;
    bool showTranslation = true;
    bool showOriginalAfterFill = true;
    bool singleLineInput = false;
    bool showImage = false;
    bool showFirstLetterHint = false;
    bool autoAdvanceOnCorrect = false;
    bool showTranslationBeforeInput = false;
    bool suppressFocusOnSentenceChange = false;
    QString imageSource;
    QStringList tokenImageSources;
    bool showPhonetic = false;
    bool showSyllables = false;
    QString phonetic;
    QString syllables;
    QString translation;
    std::shared_ptr<ArticleInputSession> session = std::make_shared<ArticleInputSession>();

    // The per-token image at the index, or else the word's image for a one-word sentence.
    std::optional<QString> imageSourceForToken(int index, int wordCount) const;
    // The trimmed phonetic and syllables that are shown, joined by one space.
    QString phoneticDisplayText() const;
};

}  // namespace corvanta
