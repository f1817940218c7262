/*
 * Sorts a window width into phone, pad and desktop classes for QML and C++. The width is the one
 * stored value; the properties compute from it when read and share its change signal, so a binding
 * to one of them follows setWidth. The static tests need no instance.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace corvanta {

// The width classes of the window. In QML an instance is bound to a width:
//   AppResponsiveContext { id: responsive; width: window.width }
class AppResponsiveContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(bool isPhone READ isPhone NOTIFY widthChanged)
    Q_PROPERTY(bool isPad READ isPad NOTIFY widthChanged)
    Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY widthChanged)
    Q_PROPERTY(bool isMobileNav READ isMobileNav NOTIFY widthChanged)
    Q_PROPERTY(double rightPaneMasterPaneWidth READ rightPaneMasterPaneWidth NOTIFY widthChanged)
    Q_PROPERTY(double topRightSearchFieldWidth READ topRightSearchFieldWidth NOTIFY widthChanged)

public:
    // Lower bounds are inclusive: 599 is a phone, 600 and 1199 are pads, 1200 is a desktop.
    static constexpr double kPadMinWidth = 600;
    static constexpr double kDesktopMinWidth = 1200;
    // Cuts through the pad class: a pad of 800 has mobile navigation, one of 1000 does not.
    static constexpr double kMobileNavBelowWidth = 900;

    explicit AppResponsiveContext(QObject* parent = nullptr) : QObject(parent) {}

    static bool isPhoneWidth(double width) { return width < kPadMinWidth; }
    static bool isPadWidth(double width) {
        return width >= kPadMinWidth && width < kDesktopMinWidth;
    }
    static bool isDesktopWidth(double width) { return width >= kDesktopMinWidth; }
    static bool isMobileNavWidth(double width) { return width < kMobileNavBelowWidth; }

    double width() const { return m_width; }
    void setWidth(double width);
    bool isPhone() const { return isPhoneWidth(m_width); }
    bool isPad() const { return isPadWidth(m_width); }
    bool isDesktop() const { return isDesktopWidth(m_width); }
    bool isMobileNav() const { return isMobileNavWidth(m_width); }
    double rightPaneMasterPaneWidth() const;
    double topRightSearchFieldWidth() const;

Q_SIGNALS:
    void widthChanged();

private:
    // Until a width is set, 0 makes the context a phone with mobile navigation.
    double m_width = 0;
};

// The width of a master list beside a right-hand detail pane.
double rightPaneMasterPaneWidthFor(double width);
double topRightSearchFieldWidthFor(double width);

}  // namespace corvanta
