#pragma once

#include <QtQml/qqmlregistration.h>
#include <QValidator>

namespace corvanta {

// The filters of the login form's fields, as a validator that rewrites the edit instead of
// refusing it: the e-mail field drops every white-space character, the code field keeps digits
// only and at most six of them.
class LoginInputFilter : public QValidator {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)

public:
    enum class Mode { NoWhiteSpace, VerificationCode };
    Q_ENUM(Mode)

    static constexpr int kCodeMaxDigits = 6;

    explicit LoginInputFilter(QObject* parent = nullptr);

    // The text that the field keeps of an edit, and where the caret goes.
    static QString filtered(Mode mode, const QString& input, int* cursor = nullptr);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

Q_SIGNALS:
    void modeChanged();

private:
    Mode m_mode = Mode::NoWhiteSpace;
};

}  // namespace corvanta
