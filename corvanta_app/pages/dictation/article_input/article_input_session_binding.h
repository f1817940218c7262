#pragma once

#include "article_input_config.h"
#include "models/word_data.h"

#include <QPointer>

#include <functional>

namespace corvanta {

class DictationSessionController;

// What the input's place on the page knows and the session does not: its layout and the
// panels and dialogs the page owns. Hooks left unset do nothing.
struct ArticleInputPlace {
    // The compact focus layout (a narrow window or a small focus area).
    bool compactLayout = false;
    // The page's mobile audio panel is open.
    bool mobileAudioPanelOpen = false;
    // Opens the settings panel on its display tab without starting playback when it closes.
    std::function<void()> openDisplaySettings;
    // Shows the personal-vocabulary favourite dialog for the word.
    std::function<void(const WordData& word)> favoriteWord;
    // Closes the voice input panel because the learner turned to the keyboard.
    std::function<void()> closeVoiceInputForKeyboard;
};

// Gives the session's voice answers the tokenized show-words builder, which the session
// cannot reach itself.
void installVoiceShowWordsBuilder(DictationSessionController& session);

// The tokenized input's calls into a running dictation session. A session that has gone
// takes no more calls.
class DictationArticleInputSession final : public ArticleInputSession {
public:
    DictationArticleInputSession(DictationSessionController* session, ArticleInputPlace place);

    void onShowWordsChanged(const QList<Json>& showWords) override;
    void onTokenShowWordsChanged(int index, const Json& entry) override;
    void onChanged(const QString& text) override;
    void onSubmitted() override;
    void onPrevious() override;
    void onToggleAudioFromToken(const LongSentenceToken& token) override;
    void onInputFocus() override;
    void onDisplaySettings() override;
    void onFavoriteToken(const LongSentenceToken& token) override;

private:
    QPointer<DictationSessionController> m_session;
    ArticleInputPlace m_place;
};

// The config of the input at `place`, read from the session's state and page settings; the
// empty defaults without a session.
ArticleInputConfig articleInputConfigFor(DictationSessionController* session,
                                         const ArticleInputPlace& place);

// The word the favourite dialog shows for a token of the sentence; none for a blank token.
std::optional<WordData> favoriteWordForToken(const WordData& sentence,
                                             const LongSentenceToken& token);

}  // namespace corvanta
