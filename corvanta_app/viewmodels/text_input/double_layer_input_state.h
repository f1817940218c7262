#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvanta {

// The editor side of DoubleLayerInput: what a text change, a submit or editing complete
// reports. Qt keeps the preedit outside the editor's text, so `composing` is the editor's
// inputMethodComposing; nothing is reported or submitted while it holds.
class DoubleLayerInputState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool composing READ isComposing NOTIFY composingChanged)
    Q_PROPERTY(bool submitOnEditingComplete MEMBER m_submitOnEditingComplete)
    // The tap group of answer fields given none: a press on another one is not outside.
    Q_PROPERTY(QObject* defaultTapRegionGroup READ defaultTapRegionGroup CONSTANT)

public:
    using QObject::QObject;

    bool isComposing() const { return m_composing; }
    static QObject* defaultTapRegionGroup();

    // The editor's text changed (or its composition started or ended).
    Q_INVOKABLE void handleTextChanged(const QString& text, bool composing);
    // The done key: `editingCompleted` first, then the submit when it is asked for.
    Q_INVOKABLE void handleEditingComplete(const QString& text, bool composing);
    Q_INVOKABLE void handleSubmitted(const QString& text, bool composing);
    // The frame after an editing-complete submit has passed.
    Q_INVOKABLE void clearEditingCompleteSubmit() { m_submittedByEditingComplete = false; }
    // A new text set by the owner, not by typing: it is not reported.
    Q_INVOKABLE void resetReportedText(const QString& text) { m_lastReportedText = text; }

signals:
    void composingChanged(bool composing);
    // The editor must take this text with the caret at its end; the change is not reported.
    void rewriteRequested(const QString& text);
    void changed(const QString& text);
    void submitted(const QString& text);
    void editingCompleted();

private:
    void setComposing(bool composing);

    QString m_lastReportedText;
    bool m_composing = false;
    bool m_suppressNextChange = false;
    bool m_submittedByEditingComplete = false;
    bool m_submitOnEditingComplete = false;
};

}  // namespace corvanta
