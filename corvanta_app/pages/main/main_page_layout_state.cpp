/*
 * Decides how the main page's navigation looks and where a swipe leads. Locations are reduced to
 * paths, folded onto the rail's entries and matched against a fixed table; the outcome is stored
 * in m_selection whenever a location changes. Layout, rail width and bottom bar are instead worked
 * out on each read from the stored width and flags. A swipe runs from swipeStarted() through
 * swipeUpdated() to a release or a cancel, sharing m_drag and the velocity tracker.
 */
#include "main_page_layout_state.h"

#include "app_routes.h"
#include "tessera_icons.h"
#include "uii18n.h"
#include "uii18n_state.h"

#include <QStringList>

#include <cmath>

namespace corvanta {
namespace {

// Only a genuine boolean true counts. The type check is needed because toBool() alone would also
// accept the number 1 or the text "true"; a missing key gives an invalid variant and so false.
bool boolFlag(const QVariantMap& entry, const QString& key) {
    const QVariant value = entry.value(key);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

// The code points of the screens come from another build of the font.
int desktopIcon(const MainPageDesktopItem& item) {
    // The lookup by name wins; the code point in the table serves only when the name yields
    // nothing positive.
    const int shipped = tessera::TesseraIcons::lucideCodePoint(item.lucideName);
    return shipped > 0 ? shipped : item.iconCodePoint;
}

}  // namespace

bool MainPageRouteOptions::hidePrimaryNavigationFor(const QVariantMap& entry) {
    return boolFlag(entry, QStringLiteral("hidePrimaryNavigation"));
}

bool MainPageRouteOptions::hideMobileBottomNavigationFor(const QVariantMap& entry) {
    return boolFlag(entry, QStringLiteral("hideMobileBottomNavigation"));
}

bool MainPageRouteOptions::isPrimaryRootLocation(const QString& location) {
    const QString path = appLocationPath(location);
    // Exact matches only: a page below a root, such as /study/x, is not a root itself.
    return path == QStringLiteral("/") || path == QStringLiteral("/study") ||
           path == QStringLiteral("/vocabulary") || path == QStringLiteral("/profile");
}

QString MainPageRouteOptions::selectedDesktopPath(const QString& path) {
    // The /home/ pages that do not count as Home. The review calendar and guide are listed so that
    // they get past the Home fallback and can be folded onto the review manager below.
    static const QStringList own = {
        QStringLiteral("/home/article-listening"),
        QStringLiteral("/home/review-manager"),
        QStringLiteral("/home/review-calendar"),
        QStringLiteral("/home/review-guide"),
        QStringLiteral("/home/history"),
        QStringLiteral("/home/words-card"),
        QStringLiteral("/home/notes"),
    };
    // The export is opened from the wrong words and has no entry of its own: the rail keeps
    // showing where the learner is, not Home.
    if (path == QStringLiteral("/home/wrong-word-export")) {
        return QStringLiteral("/home/words-card");
    }
    if (path == QStringLiteral("/") || path.startsWith(QStringLiteral("/home/"))) {
        // For example /home/data-backup is not listed and becomes "/", while /home/notes is listed
        // and is returned as it is.
        if (!own.contains(path)) {
            return QStringLiteral("/");
        }
        if (path == QStringLiteral("/home/review-calendar") ||
            path == QStringLiteral("/home/review-guide")) {
            return QStringLiteral("/home/review-manager");
        }
        return path;
    }
    for (const QString& root :
         {QStringLiteral("/study"), QStringLiteral("/vocabulary"), QStringLiteral("/profile")}) {
        // The added slash stops a path such as /studyroom from matching /study. The bare root does
        // not match either and reaches the final return unchanged.
        if (path.startsWith(root + u'/')) {
            return root;
        }
    }
    if (path.startsWith(QStringLiteral("/secondary/"))) {
        return QStringLiteral("/");
    }
    // An unknown path is handed back as it came; the index lookup then falls back to the first
    // entry.
    return path;
}

const QList<MainPageDesktopItem>& mainPageDesktopItems() {
    // The order is that of the rail, and positions in this list are what the selection reports.
    // Home has to stay first, because index 0 is also the answer for paths without an entry.
    static const QList<MainPageDesktopItem> items = {
        {QStringLiteral("/"), QStringLiteral("common.first.page.text"), 62302,
         QStringLiteral("house")},
        {QStringLiteral("/study"), QStringLiteral("dictation.label"), 62291,
         QStringLiteral("headphones")},
        {QStringLiteral("/home/article-listening"), QStringLiteral("article.text"), 62476,
         QStringLiteral("newspaper")},
        {QStringLiteral("/vocabulary"), QStringLiteral("common.my.vocabulary"), 62353,
         QStringLiteral("book-marked")},
        {QStringLiteral("/home/review-manager"), QStringLiteral("reviewPlan.label"), 61908,
         QStringLiteral("calendar-check")},
        {QStringLiteral("/home/history"), QStringLiteral("common.listen.history"), 62301,
         QStringLiteral("history")},
        {QStringLiteral("/home/words-card"), QStringLiteral("study.wrong.words.summary"), 61984,
         QStringLiteral("circle-x")},
        {QStringLiteral("/home/notes"), QStringLiteral("study.learning.notes"), 62137,
         QStringLiteral("notebook-pen")},
    };
    return items;
}

const QList<MainPageMobileItem>& mainPageMobileItems() {
    // The position is the branch number: mobileItems() turns it into the branch's root path, so
    // reordering these means reordering the branches too.
    static const QList<MainPageMobileItem> items = {
        {QStringLiteral("common.first.page.text"), QStringLiteral("home")},
        {QStringLiteral("dictation.label"), QStringLiteral("headphones")},
        {QStringLiteral("common.thesaurus"), QStringLiteral("collections_bookmark")},
        {QStringLiteral("common.me"), QStringLiteral("person_outline")},
    };
    return items;
}

// Folds the path first, then searches: /home/review-guide becomes /home/review-manager, which is
// index 4. A path without an entry gives 0, never -1.
int mainPageSelectedDesktopIndex(const QString& path) {
    const QString selected = MainPageRouteOptions::selectedDesktopPath(path);
    const auto& items = mainPageDesktopItems();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].path == selected) {
            return i;
        }
    }
    return 0;
}

// Finds the rail's highlight for a stack of paths, the topmost last. An index of -1 lights no
// entry; the second value is true when the profile or an account menu page is what the user is on.
MainPageRailSelection mainPageRailSelection(const QStringList& branchPaths) {
    // The account menu's pages, pushed over whatever page was shown.
    static const QStringList accountPages = {QStringLiteral("settings.label"),
                                             QStringLiteral("help-center")};
    static const QStringList toolsWithoutEntry = {
        QStringLiteral("/home/learning-statistics"),
        QStringLiteral("/home/pdf-word-book"),
        QStringLiteral("/home/data-backup"),
    };
    // Walks from the top of the stack down, and the first path that settles the question ends the
    // search.
    for (auto at = branchPaths.crbegin(); at != branchPaths.crend(); ++at) {
        QString path = *at;
        // A secondary page may follow the page it was pushed over in the same path: in
        // /home/notes/secondary/x the marker is at 11, so the path is cut to /home/notes and gives
        // index 7.
        const qsizetype secondary = path.indexOf(QStringLiteral("/secondary/"));
        if (secondary >= 0) {
            // The last segment is compared with the page ids. This comes before the cut, which
            // would remove that segment and light the page underneath.
            if (accountPages.contains(path.mid(path.lastIndexOf(u'/') + 1))) {
                return {-1, true};
            }
            if (secondary == 0) {
                continue;  // the page below tells
            }
            path.truncate(secondary);
        }
        if (path == QStringLiteral("/profile") || path.startsWith(QStringLiteral("/profile/"))) {
            return {-1, true};
        }
        // Has to precede the index lookup, which would fold these tools onto Home and light it.
        if (toolsWithoutEntry.contains(path)) {
            return {-1, false};
        }
        return {mainPageSelectedDesktopIndex(path), false};
    }
    // Reached when the list is empty or holds nothing but bare secondary paths. value() accepts
    // the index -1 of an empty list and returns a default string, and both cases end at index 0.
    return {mainPageSelectedDesktopIndex(branchPaths.value(branchPaths.size() - 1)), false};
}

// Distance is judged first and velocity only when the drag was too short, so a long drag left with
// a flick back to the right still goes left. Neither reaching its threshold means no target.
std::optional<int> mainPageSwipeTarget(double distance, double velocity, int currentBranch) {
    int sign = 0;
    if (std::abs(distance) >= MainPageLayoutState::kSwipeDistance) {
        sign = distance < 0 ? -1 : 1;
    } else if (std::abs(velocity) >= MainPageLayoutState::kSwipeVelocity) {
        sign = velocity < 0 ? -1 : 1;
    }
    if (sign == 0) {
        return std::nullopt;
    }
    // Moving left brings in the next branch. There is no wrapping: a swipe right on branch 0 gives
    // -1 and is refused.
    const int target = sign < 0 ? currentBranch + 1 : currentBranch - 1;
    if (target < 0 || target >= kMainPageBranchCount) {
        return std::nullopt;
    }
    return target;
}

MainPageLayoutState::MainPageLayoutState(QObject* parent) : QObject(parent) {
    // Labels are translated when the item lists are read, so a change of texts must make QML read
    // them again.
    UiI18nState::onTextsChanged(this, [this] { Q_EMIT itemsChanged(); });
}

void MainPageLayoutState::setWidth(double width) {
    // An unchanged value emits nothing, which keeps bindings from evaluating again needlessly; the
    // other setters do the same.
    if (m_width == width) {
        return;
    }
    m_width = width;
    emit changed();
}

void MainPageLayoutState::setLocation(const QString& location) {
    if (m_location == location) {
        return;
    }
    m_location = location;
    // The selection is refreshed before changed() so that whoever reads it on the signal gets the
    // new one.
    updateSelection();
    emit changed();
}

void MainPageLayoutState::setBranchLocations(const QStringList& locations) {
    if (m_branchLocations == locations) {
        return;
    }
    m_branchLocations = locations;
    // Needed here too, as pages lower in the stack can decide the highlight even when the location
    // is the same.
    updateSelection();
    emit changed();
}

void MainPageLayoutState::updateSelection() {
    QStringList paths;
    for (const QString& location : m_branchLocations) {
        paths << appLocationPath(location);
    }
    // The stack as last read may lag a location set on its own.
    if (paths.isEmpty() || paths.constLast() != appLocationPath(m_location)) {
        paths << appLocationPath(m_location);
    }
    m_selection = mainPageRailSelection(paths);
}

void MainPageLayoutState::setHidePrimaryNavigation(bool hide) {
    if (m_hidePrimary == hide) {
        return;
    }
    m_hidePrimary = hide;
    emit changed();
}

void MainPageLayoutState::setHideMobileBottomNavigation(bool hide) {
    if (m_hideBottom == hide) {
        return;
    }
    m_hideBottom = hide;
    emit changed();
}

void MainPageLayoutState::setCurrentBranch(int branch) {
    if (m_currentBranch == branch) {
        return;
    }
    m_currentBranch = branch;
    emit changed();
}

MainPageLayoutState::Layout MainPageLayoutState::layout() const {
    // Width comes first: hiding the primary navigation gives Secondary only on a wide window,
    // while a narrow one stays Narrow and loses its bottom bar instead.
    if (m_width < kWideFrom) {
        return Narrow;
    }
    return m_hidePrimary ? Secondary : Wide;
}

bool MainPageLayoutState::railExtended() const {
    // Width decides only until the user toggles the rail; from then on the stored choice wins at
    // any width.
    return m_expandedOverride.value_or(m_width >= kExtendedFrom);
}

bool MainPageLayoutState::showBottomBar() const {
    // All four conditions must hold, so a page below a root shows no bar even when neither hide
    // flag is set.
    return layout() == Narrow && !m_hidePrimary &&
           MainPageRouteOptions::isPrimaryRootLocation(m_location) && !m_hideBottom;
}

QVariantList MainPageLayoutState::desktopItems() const {
    QVariantList list;
    for (const MainPageDesktopItem& item : mainPageDesktopItems()) {
        // The label is translated at this moment, so the list is a snapshot in the current
        // language.
        list.append(QVariantMap{{QStringLiteral("path"), item.path},
                                {QStringLiteral("label"), UiI18n::tr(item.labelKey)},
                                {QStringLiteral("icon"), desktopIcon(item)}});
    }
    return list;
}

QVariantList MainPageLayoutState::mobileItems() const {
    QVariantList list;
    const auto& items = mainPageMobileItems();
    for (int branch = 0; branch < items.size(); ++branch) {
        list.append(QVariantMap{{QStringLiteral("label"), UiI18n::tr(items[branch].labelKey)},
                                {QStringLiteral("icon"), items[branch].icon},
                                {QStringLiteral("path"), mainPageBranchRootPath(branch)}});
    }
    return list;
}

void MainPageLayoutState::toggleExtended() {
    // Stores the opposite of what is shown now, so the first toggle reverses the width's default
    // rather than a fixed starting value.
    m_expandedOverride = !railExtended();
    emit changed();
}

void MainPageLayoutState::swipeStarted() {
    m_drag = 0;
    m_tracker = AppScrollBehavior::velocityTrackerFor(MonotonicVelocityTracker::DeviceKind::touch);
    // The sample at zero gives the tracker a starting point, so that even a swipe with a single
    // update has a movement to measure.
    m_tracker->addPosition(swipeTime(), QPointF(0, 0));
}

// Takes increments while the tracker wants positions, hence the running sum: updates of -30 and
// -20 are recorded as -30 and -50.
void MainPageLayoutState::swipeUpdated(double dx) {
    m_drag += dx;
    if (m_tracker) {
        m_tracker->addPosition(swipeTime(), QPointF(m_drag, 0));
    }
}

void MainPageLayoutState::swipeCancelled() {
    // Clearing both leaves nothing of the abandoned drag for the next swipe, and no target is
    // worked out.
    m_drag = 0;
    m_tracker.reset();
}

int MainPageLayoutState::swipeReleased() {
    double velocity = 0.0;
    // Without a started swipe there is no tracker; the velocity stays 0 and the distance alone
    // decides.
    if (m_tracker) {
        // The release is a sample too, so a pointer that rested before lifting flings nothing.
        m_tracker->addPosition(swipeTime(), QPointF(m_drag, 0));
        velocity = m_tracker->velocity().x();
    }
    return swipeEnded(velocity);
}

int MainPageLayoutState::swipeEnded(double velocity) {
    // The distance is copied before the state is cleared, so each swipe is judged once and the
    // next begins at zero. The result is the branch to show, or -1 to stay.
    const double distance = m_drag;
    m_drag = 0;
    m_tracker.reset();
    return mainPageSwipeTarget(distance, velocity, m_currentBranch).value_or(-1);
}

MonotonicVelocityTracker::Time MainPageLayoutState::swipeTime() const {
    // An installed clock replaces the system's, which allows samples with chosen times. The steady
    // clock is the default because velocity rests on time differences, which a change of the wall
    // clock would distort.
    if (m_clock) {
        return m_clock();
    }
    return std::chrono::duration_cast<MonotonicVelocityTracker::Time>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace corvanta
