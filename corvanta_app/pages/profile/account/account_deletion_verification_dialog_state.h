#pragma once

#include "services/utils/timers.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace corvanta {

// The e-mailed code dialog of an account deletion: a code request with a 60 s countdown before
// the next, and the confirm that deletes the account on the server while the dialog is open.
class AccountDeletionVerificationDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the account centre")
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(int countdown READ countdown NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool confirming READ confirming NOTIFY changed)
    Q_PROPERTY(QString infoLine READ infoLine NOTIFY changed)
    Q_PROPERTY(QString errorLine READ errorLine NOTIFY changed)
    Q_PROPERTY(bool hasValidCode READ hasValidCode NOTIFY changed)
    Q_PROPERTY(bool canRequestCode READ canRequestCode NOTIFY changed)
    Q_PROPERTY(QString requestLabel READ requestLabel NOTIFY changed)

public:
    // Completes with the server's message.
    using RequestCode = std::function<QCoro::Task<QString>()>;
    // Completes once the server has deleted the account.
    using Confirm = std::function<QCoro::Task<>(QString code)>;

    AccountDeletionVerificationDialogState(QString email, RequestCode requestCode, Confirm confirm,
                                           TimerFactory timers, QObject* parent = nullptr);
    ~AccountDeletionVerificationDialogState() override;

    const QString& email() const { return m_email; }
    const QString& code() const { return m_code; }
    void setCode(const QString& code);
    int countdown() const { return m_countdown; }
    bool sending() const { return m_sending; }
    bool confirming() const { return m_confirming; }
    const QString& infoLine() const { return m_infoLine; }
    const QString& errorLine() const { return m_errorLine; }
    bool hasValidCode() const;
    bool canRequestCode() const { return !m_sending && !m_confirming && m_countdown == 0; }
    QString requestLabel() const;

    Q_INVOKABLE void requestCode();
    Q_INVOKABLE void confirm();
    QCoro::Task<> requestVerificationCode();
    QCoro::Task<> confirmDeletion();

Q_SIGNALS:
    void changed();
    // The server deleted the account: the dialog closes with true.
    void deleted();

private:
    void tick();

    QString m_email;
    RequestCode m_requestCode;
    Confirm m_confirm;
    TimerFactory m_timers;
    std::unique_ptr<Timer> m_countdownTimer;
    QString m_code;
    int m_countdown = 0;
    bool m_sending = false;
    bool m_codeSent = false;
    bool m_confirming = false;
    QString m_infoLine;
    QString m_errorLine;
};

}  // namespace corvanta
