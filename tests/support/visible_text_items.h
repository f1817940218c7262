#pragma once

#include <QList>
#include <QString>

#include <utility>

class QQuickItem;
class QQuickWindow;

namespace corvanta::testing {

// The text items visibleTexts reads, each with what it shows, in tree order.
QList<std::pair<QQuickItem*, QString>> visibleTextItems(QQuickWindow& window);

}  // namespace corvanta::testing
