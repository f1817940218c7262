#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "dictation_page_scope.h"
#include "pages/dictation/main_controller/dictation_session_dependencies.h"

namespace corvanta {

class DictationSettingsPanelLayout;

// What the page's image layers show of the input-target word: its sources, whether a layer
// shows at all, and the key that makes a new attempt build the picture afresh.
class DictationImageLayerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::DictationPageScope* scope READ scope WRITE setScope NOTIFY changed)
    Q_PROPERTY(QStringList sources READ sources NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(int attemptCount READ attemptCount NOTIFY changed)

public:
    explicit DictationImageLayerModel(QObject* parent = nullptr) : QObject(parent) {}

    DictationPageScope* scope() const { return m_scope; }
    void setScope(DictationPageScope* scope);
    QStringList sources() const;
    bool shown() const;
    int attemptCount() const;
    Q_INVOKABLE QString imageKey(const QString& prefix) const;
    // The phone hero grid: its top T below the safe area, and its height H.
    Q_INVOKABLE static double heroTop(double topInset, bool keyboardVisible);
    Q_INVOKABLE static double heroHeight(double windowHeight, double top);
    // The placeholder's tap outside phones: the upload invitation and the error report.
    Q_INVOKABLE void defaultImageTap();

Q_SIGNALS:
    void changed();

private:
    QPointer<DictationPageScope> m_scope;
    QList<QMetaObject::Connection> m_connections;
};

// What the scope's page does for the surfaces of its session: the settings panel on a tab and
// the default picture's tap.
DictationPageActions dictationPageActions(DictationPageScope* scope);
DictationSettingsPanelLayout* makeDictationSettingsPanel(DictationPageScope* scope);
// The placeholder's tap: nothing on a phone, else the invitation and the word error report.
void handleDefaultImageTap(DictationPageScope* scope);

}  // namespace corvanta
