/*
 * Repacks the struct from wordErrorReportFormSize as a map that QML can read by key; the limits
 * themselves are worked out there, so this code adds no rule of its own.
 */
#include "pages/dictation/word_error_report/view/word_error_report_layout.h"

#include "pages/dictation/word_error_report/word_error_report_form_controller.h"

namespace corvanta {

QVariantMap WordErrorReportLayout::formSize(double width, double height, double keyboard,
                                            bool compact) {
    const WordErrorReportFormSize size = wordErrorReportFormSize(width, height, keyboard, compact);
    return {{QStringLiteral("maxWidth"), size.maxWidth},
            {QStringLiteral("maxHeight"), size.maxHeight},
            {QStringLiteral("minHeight"), size.minHeight}};
}

}  // namespace corvanta
