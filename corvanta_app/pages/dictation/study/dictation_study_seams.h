#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/dictation_selection.h"
#include "models/login_user.h"
#include "models/word_data.h"

namespace corvanta {

// What the personal-vocabulary favourite dialog is given: one word to offer, the dialog title's
// text key, the signed-in user and the callback that replaces it.
struct DictationFavoriteDialogRequest {
    WordData word;
    QString titleKey;
    std::optional<LoginUser> user;
    std::function<void(const LoginUser&)> onUserUpdated;
};

// The words card of one section: the section facts and its words, numbered in section order.
struct DictationWordsCardRequest {
    int chapterIndex = 0;
    QString chapterName;
    QString corpusLabel;
    QString corpusName;
    QString testName;
    int testIndex = 0;
    QList<WordData> words;
    std::optional<LoginUser> user;
    std::function<void(const LoginUser&)> onUserUpdated;
};

// The calls the study panel and the text actions make into parts built elsewhere (the
// personal-vocabulary dialog, the section-recording dialog, the words card page). Each does
// nothing until the part that owns it installs the real one; this is the one place they go
// through.
struct DictationStudySeams {
    // True when the word was stored. Fails by throwing; the caller reports the failure.
    std::function<QCoro::Task<bool>(DictationFavoriteDialogRequest)> showFavoriteDialog =
        [](DictationFavoriteDialogRequest) -> QCoro::Task<bool> { co_return false; };
    // Calls beforeRecording after the dialog has closed itself, before recording starts.
    // Empty while the recorder is not built: the navigator then offers no record action.
    std::function<QCoro::Task<>(DictationSelection, std::function<void()> beforeRecording,
                                QObject* session)>
        showSectionRecordingConfigDialog;
    // Pushes the "words-card" page and completes when it is popped. Empty while that page is
    // not built: the navigator's word-card study is then absent.
    std::function<QCoro::Task<>(DictationWordsCardRequest)> pushWordsCardPage;

    // The dictionary's look-up of a selected text (a dialog on wide windows, a sheet on narrow
    // ones) and the selection's audio.
    std::function<QCoro::Task<>(QString)> openDictionaryForSelection =
        [](QString) -> QCoro::Task<> { co_return; };
    std::function<QCoro::Task<>(QString)> playDictionaryAudio =
        [](QString) -> QCoro::Task<> { co_return; };

    static DictationStudySeams& current();
};

}  // namespace corvanta
