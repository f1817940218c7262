/*
 * Holds the replaceable lookups behind the overlay texts, one function-local static each, built on
 * first use so that a setter may run at any time during start-up. Calling an empty std::function
 * throws, so each lookup tests its function first and falls back to the given text, or to an empty
 * source.
 */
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

AppOverlaySourceFunction& sourceFunction() {
    static AppOverlaySourceFunction function;
    return function;
}

}  // namespace

void setAppOverlaySourceResolver(AppOverlaySourceFunction sourceOf) {
    sourceFunction() = std::move(sourceOf);
}

AppOverlayTextSource appOverlaySourceOf(const QString& text) {
    return sourceFunction() ? sourceFunction()(text) : AppOverlayTextSource();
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
