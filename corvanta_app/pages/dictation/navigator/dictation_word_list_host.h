#pragma once

#include <QObject>

#include "dictation_word_list_types.h"

namespace corvanta {

// A host of the navigator panel other than the dictation's study panel: it hands in the book
// and the actions, and says when they change.
class DictationWordListHost : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual DictationWordListConfiguration configuration() const = 0;

Q_SIGNALS:
    void configurationChanged();
};

}  // namespace corvanta
