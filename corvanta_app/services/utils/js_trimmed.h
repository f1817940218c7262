#pragma once

#include <QStringView>

namespace corvanta {

// jsTrim as a view of `text`: nothing is copied, for readers that look at many short pieces.
QStringView jsTrimmed(QStringView text);

}  // namespace corvanta
