#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

namespace tessera {

// The text of one field, which a page may own and pass to a kit input. The field shows it and
// writes the learner's edits back.
class PTextController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(
        int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY cursorPositionChanged)
    // An input-method composition is open in the field.
    Q_PROPERTY(bool composing READ composing WRITE setComposing NOTIFY composingChanged)

public:
    explicit PTextController(QObject* parent = nullptr);
    explicit PTextController(const QString& text, QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    int cursorPosition() const { return m_cursorPosition; }
    void setCursorPosition(int position);
    bool composing() const { return m_composing; }
    void setComposing(bool composing);

    // A programmatic rewrite: the caret goes to the end and any composition ends.
    Q_INVOKABLE void replaceText(const QString& text);
    Q_INVOKABLE void clear() { replaceText(QString()); }
    // The learner's edit, as the field reports it.
    Q_INVOKABLE void edit(const QString& text, int cursorPosition);
    // Asks the field to end an open composition.
    Q_INVOKABLE void endComposition();

Q_SIGNALS:
    void textChanged();
    void cursorPositionChanged();
    void composingChanged();
    void compositionEndRequested();

private:
    QString m_text;
    int m_cursorPosition = 0;
    bool m_composing = false;
};

// The controller an input uses: the page's when it passes one, else one the input owns. The
// page's controller is never deleted; the own one is deleted as soon as the page passes one.
class PTextControllerSlot {
public:
    explicit PTextControllerSlot(QObject* owner) : m_owner(owner) {}
    ~PTextControllerSlot() { delete m_own; }

    PTextControllerSlot(const PTextControllerSlot&) = delete;
    PTextControllerSlot& operator=(const PTextControllerSlot&) = delete;

    // Returns whether the effective controller changed.
    bool setExternal(PTextController* external, const QString& initialText);
    PTextController* effective() const { return m_external ? m_external.data() : m_own.data(); }
    PTextController* external() const { return m_external; }
    bool ownsController() const { return !m_external && m_own; }

private:
    QObject* m_owner;
    QPointer<PTextController> m_external;
    QPointer<PTextController> m_own;
    bool m_started = false;
};

}  // namespace tessera
