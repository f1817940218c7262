#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

#include "services/dictation/dictation_corpus_loader.h"

class QQuickItem;

namespace corvanta {

using CorpusBookIndexConfirmAction = std::function<QCoro::Task<void>()>;

// The book-index update dialog: idle or updating, with the error of the last failed try.
class CorpusBookIndexUpdateDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CorpusBookIndexUpdatePrompt")
    Q_PROPERTY(bool updating READ updating NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY textsChanged)
    Q_PROPERTY(QString changedText READ changedText NOTIFY textsChanged)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY textsChanged)
    Q_PROPERTY(QString updatingText READ updatingText NOTIFY textsChanged)
    Q_PROPERTY(QString laterText READ laterText NOTIFY textsChanged)
    Q_PROPERTY(QString nowText READ nowText NOTIFY textsChanged)

public:
    CorpusBookIndexUpdateDialogState(DictationOnlineCorpusIndexUpdate update,
                                     CorpusBookIndexConfirmAction confirm,
                                     QObject* parent = nullptr);

    bool updating() const { return m_updating; }
    QString errorText() const { return m_errorText; }
    QString titleText() const;
    QString changedText() const;
    QString noticeText() const;
    QString updatingText() const;
    QString laterText() const;
    QString nowText() const;
    const DictationOnlineCorpusIndexUpdate& update() const { return m_update; }

    // The "update now" button; a second press while updating does nothing.
    Q_INVOKABLE void confirmUpdate();
    // The dialog went away (either button or a tap outside); a running confirm still ends.
    Q_INVOKABLE void dismissed();

signals:
    void stateChanged();
    void textsChanged();
    void closeRequested();

private:
    QCoro::Task<> runConfirm();

    DictationOnlineCorpusIndexUpdate m_update;
    CorpusBookIndexConfirmAction m_confirm;
    bool m_updating = false;
    bool m_dismissed = false;
    QString m_errorText;
};

// Offers a book-index update once per book at a time.
class CorpusBookIndexUpdatePrompt {
public:
    // Completes when the dialog is closed; a second call for a book whose dialog is open
    // returns at once.
    static QCoro::Task<> show(QQuickItem* context, CorpusBookIndexConfirmAction confirm,
                              DictationOnlineCorpusIndexUpdate update);
    static bool isVisible(const QString& corpusName);

    // The dialog itself; replaced by tests that drive the state without a window.
    using Presenter =
        std::function<QCoro::Task<>(QQuickItem* context, CorpusBookIndexUpdateDialogState* state)>;
    static void setPresenter(Presenter presenter);
};

}  // namespace corvanta
