#include "app_info_message_texts.h"

namespace corvanta {

namespace {

AppOverlayTextFunction& trFunction() {
    static AppOverlayTextFunction function;
    return function;
}

AppOverlayTextFunction& trTextFunction() {
    static AppOverlayTextFunction function;
    return function;
}

AppOverlayKeyFunction& keyFunction() {
    static AppOverlayKeyFunction function;
    return function;
}

}  // namespace

void setAppOverlayKeyResolver(AppOverlayKeyFunction keyOf) {
    keyFunction() = std::move(keyOf);
}

std::optional<QString> appOverlayKeyOf(const QString& text) {
    return keyFunction() ? keyFunction()(text) : std::nullopt;
}

void setAppOverlayTextResolvers(AppOverlayTextFunction tr, AppOverlayTextFunction trText) {
    trFunction() = std::move(tr);
    trTextFunction() = std::move(trText);
}

QString appOverlayTr(const QString& key) {
    return trFunction() ? trFunction()(key) : key;
}

QString appOverlayTrText(const QString& text) {
    return trTextFunction() ? trTextFunction()(text) : text;
}

}  // namespace corvanta
