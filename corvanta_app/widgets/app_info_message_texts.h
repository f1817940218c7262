#pragma once

#include <QString>

#include <functional>

namespace corvanta {

// The interface-text lookups of the overlay, messages and dialogs. Start-up points them at
// UiI18n (`tr` for keys, `trText` for keys or literal texts); until then a key shows as itself.
using AppOverlayTextFunction = std::function<QString(const QString&)>;

void setAppOverlayTextResolvers(AppOverlayTextFunction tr, AppOverlayTextFunction trText);
QString appOverlayTr(const QString& key);
QString appOverlayTrText(const QString& text);

// How a shown interface text is made again (its key, and the arguments it was composed with),
// so that a message on screen follows a change of language; start-up points it at the
// catalogue, until then no text has one (an empty function).
using AppOverlayTextSource = std::function<QString()>;
using AppOverlaySourceFunction = std::function<AppOverlayTextSource(const QString&)>;
void setAppOverlaySourceResolver(AppOverlaySourceFunction sourceOf);
AppOverlayTextSource appOverlaySourceOf(const QString& text);

// Shows the messages on screen in the current language (called on a change of language).
void retranslateAppInfoMessages();

}  // namespace corvanta
