#pragma once

#include <QDebug>

#include <exception>

namespace corvanta {

// Logs a failure the editor carries on past, so that a dialog that never showed or a write that
// never landed leaves a trace. Call it in the handler, where the error is current.
inline void logEditorFailure(const char* where,
                             const std::exception_ptr& error = std::current_exception()) {
    if (!error) {
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        qWarning().noquote() << "vocabulary editor:" << where << "failed:" << caught.what();
    } catch (...) {
        qWarning().noquote() << "vocabulary editor:" << where << "failed";
    }
}

}  // namespace corvanta
