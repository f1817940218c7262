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

}  // namespace corvanta
