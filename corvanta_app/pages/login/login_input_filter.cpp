/*
 * One pass over the text decides which characters a login field keeps and moves the caret along
 * with them; validate and fixup both replace the text by that filtered copy.
 */
#include "login_input_filter.h"

#include "services/utils/text_semantics.h"

namespace corvanta {

LoginInputFilter::LoginInputFilter(QObject* parent) : QValidator(parent) {}

QString LoginInputFilter::filtered(Mode mode, const QString& input, int* cursor) {
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCursor = 0;
    int digits = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar ch = input.at(i);
        bool keep = false;
        if (mode == Mode::NoWhiteSpace) {
            keep = !isJsWhiteSpace(ch.unicode());
        } else {
            // ASCII digits alone count, unlike QChar::isDigit, which takes other scripts' digits
            // too.
            keep = ch >= QLatin1Char('0') && ch <= QLatin1Char('9') && digits < kCodeMaxDigits;
            digits += keep ? 1 : 0;
        }
        if (keep) {
            kept.append(ch);
            // The caret lands after the kept characters that stood before it: "12a345678" with the
            // caret at 4 becomes "123456" with it at 3.
            if (cursor && i < *cursor) {
                ++keptBeforeCursor;
            }
        }
    }
    if (cursor) {
        *cursor = keptBeforeCursor;
    }
    return kept;
}

QValidator::State LoginInputFilter::validate(QString& input, int& pos) const {
    input = filtered(m_mode, input, &pos);
    return Acceptable;
}

void LoginInputFilter::fixup(QString& input) const {
    input = filtered(m_mode, input);
}

void LoginInputFilter::setMode(Mode mode) {
    if (m_mode != mode) {
        m_mode = mode;
        Q_EMIT modeChanged();
    }
}

}  // namespace corvanta
