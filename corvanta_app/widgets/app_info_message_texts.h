#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace corvanta {

// The interface-text lookups of the overlay, messages and dialogs. Start-up points them at
// UiI18n (`tr` for keys, `trText` for keys or literal texts); until then a key shows as itself.
using AppOverlayTextFunction = std::function<QString(const QString&)>;

void setAppOverlayTextResolvers(AppOverlayTextFunction tr, AppOverlayTextFunction trText);
QString appOverlayTr(const QString& key);
QString appOverlayTrText(const QString& text);

// The key behind a shown interface text, so that a message on screen follows a change of
// language; start-up points it at the catalogue, until then no text has one.
using AppOverlayKeyFunction = std::function<std::optional<QString>(const QString&)>;
void setAppOverlayKeyResolver(AppOverlayKeyFunction keyOf);
std::optional<QString> appOverlayKeyOf(const QString& text);

// Shows the messages on screen in the current language (called on a change of language).
void retranslateAppInfoMessages();

}  // namespace corvanta
