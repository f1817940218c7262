#pragma once

#include <QObject>

namespace corvanta {

// Whether the on-screen keyboard covers part of the window, and how to hide it. Follows the
// platform's input method; desktops usually have none, so tests give a subclass.
class DictationSoftKeyboard : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

public:
    explicit DictationSoftKeyboard(QObject* parent = nullptr);

    virtual bool visible() const;
    virtual void hide();

Q_SIGNALS:
    void visibleChanged();
};

}  // namespace corvanta
