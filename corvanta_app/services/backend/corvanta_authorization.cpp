/*
 * Keeps one authorization text and a cleared flag in a single in-memory record that the write,
 * clear and read functions share.
 */
#include "services/backend/corvanta_authorization.h"

namespace corvanta {

namespace {

struct RuntimeAuthorization {
    QString text;
    bool cleared = false;
};

RuntimeAuthorization& runtimeAuthorization() {
    static RuntimeAuthorization state;
    return state;
}

}  // namespace

// A write also lowers the cleared flag, even for an empty text, so an empty read alone does not
// prove a logout; isCorvantaAuthorizationCleared tells the two apart.
void writeCorvantaAuthorization(const QString& authorization) {
    runtimeAuthorization().text = authorization;
    runtimeAuthorization().cleared = false;
}

void setCorvantaAuthorization(const QString& authorization) {
    writeCorvantaAuthorization(authorization);
}

void clearCorvantaAuthorization() {
    runtimeAuthorization().text.clear();
    runtimeAuthorization().cleared = true;
}

QString readCorvantaAuthorization() {
    const RuntimeAuthorization& state = runtimeAuthorization();
    if (state.cleared || state.text.isEmpty()) {
        return QString();
    }
    return state.text;
}

bool isCorvantaAuthorizationCleared() {
    return runtimeAuthorization().cleared;
}

}  // namespace corvanta
