import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationPage
import Corvanta.DictationStudy
import Corvanta.DictationImages

// The dictation page in listen-only mode: the turntable or the word's picture, the word list,
// the progress slider, the playback row and the mastery, favourite and display buttons. Narrow
// below 780, wide from there.
Rectangle {
    id: root
    objectName: "dictation-listening-view"

    property DictationPageScope scope

    readonly property bool narrow: root.width < 780
    readonly property bool phone: (root.scope ? root.scope.windowWidth : root.width) < 600
    readonly property bool dark: AppDesignTheme.isDark
    readonly property var colors: root.dark ? ({
        background: "#0F172A", gradientTop: "#0F172A", gradientMiddle: "#111827", gradientBottom: "#0B1120",
        primary: "#F8FAFC", secondary: "#CBD5E1", tertiary: "#94A3B8", muted: "#64748B",
        accent: Qt.lighter(AppDesignTheme.primary, 1.18), sliderActive: Qt.lighter(AppDesignTheme.primary, 1.18),
        sliderInactive: "#334155",
        ring: "#334155", glow: AppDesignTheme.primary, violetBubble: "#312E81", skyBubble: "#0C4A6E",
        favourite: "#E2E8F0", wrong: "#F87171"
    }) : ({
        background: "#F8FAFC", gradientTop: "#F8FAFC", gradientMiddle: "#EEF2FF", gradientBottom: "#F8FAFC",
        primary: "#0F172A", secondary: "#334155", tertiary: "#64748B", muted: "#94A3B8",
        accent: AppDesignTheme.primary, sliderActive: AppDesignTheme.primary, sliderInactive: "#CBD5E1",
        ring: "#E2E8F0", glow: Qt.tint(AppDesignTheme.primary, "#80FFFFFF"), violetBubble: "#EDE9FE", skyBubble: "#E0F2FE",
        favourite: "#FFFFFF", wrong: "#EF4444"
    })

    // The glow's breathing value (0..1).
    property real breathing: 0

    color: root.narrow ? (root.dark ? root.colors.background : "white") : "transparent"
    gradient: root.narrow ? null : wideGradient
    Gradient {
        id: wideGradient
        GradientStop { position: 0; color: root.colors.gradientTop }
        GradientStop { position: 0.45; color: root.colors.gradientMiddle }
        GradientStop { position: 1; color: root.colors.gradientBottom }
    }

    DictationListeningViewModel {
        id: vm
        scope: root.scope
        onChanged: root.applyBreathing()
        onScrollRequested: (index, smooth) => root.scrollTo(index, smooth)
    }

    SequentialAnimation {
        id: breathe
        loops: Animation.Infinite
        NumberAnimation {
            target: root; property: "breathing"; to: 1; duration: 2400; easing.type: Easing.InOutSine
        }
        NumberAnimation {
            target: root; property: "breathing"; to: 0; duration: 2400; easing.type: Easing.InOutSine
        }
    }
    NumberAnimation {
        id: settle
        target: root; property: "breathing"; to: 0; duration: 400; easing.type: Easing.OutQuad
    }
    // Only while shown: a running animation keeps the window drawing, shown or not.
    function applyBreathing() {
        if (vm.flowRunning && root.visible) {
            settle.stop()
            if (!breathe.running)
                breathe.start()
        } else if (breathe.running) {
            breathe.stop()
            settle.start()
        }
    }
    Component.onCompleted: root.applyBreathing()
    onVisibleChanged: root.applyBreathing()

    // The list scrolls after the frame, so that rows built by the change are there.
    property var pendingScroll: null
    function scrollTo(index, smooth) {
        root.pendingScroll = { index: index, smooth: smooth }
        scrollTimer.restart()
    }
    Timer {
        id: scrollTimer
        interval: 0
        onTriggered: {
            const list = contentLoader.item ? contentLoader.item.wordList : null
            if (list && root.pendingScroll)
                list.bringIntoView(root.pendingScroll.index, root.pendingScroll.smooth)
            root.pendingScroll = null
        }
    }

    function showPlaylist(wide) { vm.showPlaylist(wide) }

    Loader {
        id: contentLoader
        anchors.fill: parent
        sourceComponent: vm.empty ? emptyPage : root.narrow ? narrowPage : widePage
    }

    Component {
        id: emptyPage
        Rectangle {
            objectName: "dictation-listening-empty"
            color: root.colors.background
            property var wordList: null
            PButton {
                objectName: "dictation-listening-back"
                x: 16
                y: 16
                icon: "chevron_left"
                label: UiTexts.tr("common.back.to.vocabulary")
                text: true
                onPressed: if (root.scope) root.scope.exit()
            }
            Text {
                anchors.centerIn: parent
                text: UiTexts.tr("current.section.has.noPlayableWords")
                color: root.colors.secondary
                font.pixelSize: 15
            }
        }
    }

    component ActionButton: PButton {
        width: 44
        height: 44
        iconOnly: true
        iconSize: 22
        rounded: true
    }

    component ActionButtons: Item {
        id: actions
        property bool wide: false
        property bool horizontal: false
        implicitWidth: grid.implicitWidth
        implicitHeight: grid.implicitHeight
        Grid {
            id: grid
            columns: actions.horizontal ? 3 : 1
            spacing: 8
            ActionButton {
                objectName: actions.wide ? "dictation-listening-mastery-toggle"
                                         : "dictation-listening-mobile-mastery-toggle"
                severity: PSeverity.Info
                icon: vm.currentMastered ? "check_circle" : "radio_button_unchecked"
                tooltip: UiTexts.tr(vm.currentMastered ? "common.mastered.word.skipped"
                                                          : "common.not.mastered")
                onPressed: vm.toggleMastery()
            }
            ActionButton {
                objectName: "dictation-listening-favorite-toggle"
                severity: PSeverity.Primary
                icon: vm.currentFavorited ? "star" : "star_border"
                foregroundColor: vm.currentFavorited ? "#F59E0B" : root.colors.favourite
                tooltip: UiTexts.tr(vm.currentFavorited ? "common.favorited.badge"
                                                           : "common.collections.personal.dictionary")
                onPressed: vm.toggleFavorite()
            }
            ActionButton {
                objectName: actions.wide ? "dictation-listening-display-toggle"
                                         : "dictation-listening-mobile-display-toggle"
                severity: PSeverity.Primary
                icon: actions.wide ? (vm.desktopTurntableVisible ? "image" : "album")
                                   : (vm.wordListVisible ? "album" : "article")
                Binding on foregroundColor {
                    when: !actions.wide && vm.wordListVisible
                    value: root.colors.accent
                }
                tooltip: actions.wide
                         ? UiTexts.tr(vm.desktopTurntableVisible ? "common.return.to.record"
                                                                    : "common.record.mode")
                         : UiTexts.tr(vm.wordListVisible ? "common.record.mode"
                                                            : "common.paragraph.view")
                onPressed: actions.wide ? vm.toggleDesktopTurntable() : vm.toggleWordList()
            }
        }
    }

    // The slider, the two numbers and the playback row; the word header above them in the
    // narrow layout while the list is hidden.
    component PlayerSection: ColumnLayout {
        id: player
        property bool wide: false
        spacing: 6
        Item {
            visible: !player.wide && !vm.wordListVisible
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight
            ColumnLayout {
                id: header
                objectName: "dictation-listening-word-header"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 66
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: vm.currentRow.word || ""
                    font.pixelSize: vm.currentRow.long ? 22 : 25
                    font.bold: true
                    color: root.colors.primary
                    wrapMode: Text.Wrap
                }
                ListeningWordDetails {
                    Layout.fillWidth: true
                    row: vm.currentRow
                    colors: root.colors
                }
            }
            TapHandler { onTapped: vm.showWordList() }
        }
        ListeningProgressSlider {
            Layout.fillWidth: true
            value: vm.sliderValue
            enabled: vm.sliderEnabled
            activeColor: root.colors.sliderActive
            inactiveColor: root.colors.sliderInactive
            onMoved: (value) => vm.handleProgressChanged(value)
            onReleased: (value) => vm.handleProgressReleased(value)
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            Text {
                objectName: "dictation-listening-position"
                textFormat: Text.PlainText
                text: String(vm.positionNumber)
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: root.colors.tertiary
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "dictation-listening-count"
                textFormat: Text.PlainText
                text: String(vm.wordCount)
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: root.colors.tertiary
            }
        }
        DictationPlaybackControls {
            Layout.alignment: Qt.AlignHCenter
            scope: root.scope
            mode: 4
            compact: !player.wide
            recordCurrentAttempt: false
            focusListInputOnPlay: false
            studyPanelOpen: vm.studyPanelOpen
            playButtonKey: "dictation-listening-play-pause"
            playlistAction: function() { root.showPlaylist(player.wide) }
        }
    }

    component SectionTags: Flow {
        spacing: 10
        Repeater {
            model: vm.sectionTags
            delegate: PTag {
                required property var modelData
                objectName: modelData.key
                text: modelData.label
                severity: modelData.visible ? PSeverity.Primary : PSeverity.Secondary
                horizontalPadding: 7
                verticalPadding: 3
                onTap: vm.toggleSection(modelData.member)
            }
        }
    }

    // The picture side: one picture, a grid of several, or the default background.
    component PictureSide: Item {
        id: picture
        property bool wide: false
        readonly property var sources: vm.imageSources
        ListeningDefaultImage {
            objectName: picture.wide ? "dictation-listening-default-image" : ""
            anchors.fill: parent
            visible: picture.sources.length === 0 || (picture.sources.length === 1 && !single.ready)
            dark: root.dark
            tapAction: picture.wide ? function() { vm.tapDefaultImage() } : null
        }
        // Through the word pictures' own loader: a secure reference is no address an image
        // element can fetch.
        FocusWordImage {
            id: single
            objectName: picture.wide ? "dictation-listening-word-image" : ""
            anchors.fill: parent
            visible: picture.sources.length === 1 && single.ready
            source: picture.sources.length === 1 ? picture.sources[0] : ""
            fillMode: picture.wide ? Image.PreserveAspectCrop : Image.PreserveAspectFit
            clip: true
        }
        ListeningImageGrid {
            objectName: picture.wide ? "dictation-listening-desktop-image-grid"
                                     : "dictation-listening-mobile-image-grid"
            anchors.fill: parent
            visible: picture.sources.length >= 2
            sources: picture.sources.length >= 2 ? picture.sources : []
            padding: picture.wide ? 12 : 20
            cornerRadius: picture.wide ? 8 : 10
            dark: root.dark
        }
    }

    Component {
        id: narrowPage
        Item {
            id: page
            property alias wordList: list

            readonly property real discSize: Math.min(Math.max(180, Math.min(280, 0.7 * width)),
                                                      Math.max(180, Math.min(280, 0.36 * height)))
            Item {
                objectName: "dictation-listening-mobile-turntable-layer"
                anchors.fill: parent
                visible: !vm.wordListVisible && vm.mobileTurntableVisible
                ListeningTurntable {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: Math.max(8, Math.min(20, 0.02 * page.height)) + 65
                    discSize: page.discSize
                    breathing: root.breathing
                    dark: root.dark
                    colors: root.colors
                    imageSource: vm.imageSource
                    placeholderTapAction: root.phone ? null : function() { vm.tapDefaultImage() }
                }
                TapHandler { onTapped: vm.toggleMobileTurntable() }
            }
            Item {
                objectName: "dictation-listening-mobile-hero-layer"
                anchors.fill: parent
                visible: !vm.wordListVisible && !vm.mobileTurntableVisible
                PictureSide {
                    x: 0
                    y: vm.imageSources.length >= 2 ? 65 : 0
                    width: parent.width
                    height: vm.imageSources.length >= 2 ? Math.max(0, 0.48 * page.height - 65)
                                                           : 0.52 * page.height
                }
                TapHandler { onTapped: vm.toggleMobileTurntable() }
            }
            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                DictationTopBar {
                    Layout.fillWidth: true
                    scope: root.scope
                    enableDesktopPanelsAction: function() { vm.enableDesktopPanels() }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    ColumnLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 35
                        anchors.rightMargin: 35
                        opacity: vm.wordListVisible ? 1 : 0
                        visible: opacity > 0
                        Behavior on opacity { NumberAnimation { duration: 280; easing.type: Easing.InOutQuad } }
                        SectionTags {
                            Layout.fillWidth: true
                            spacing: 8
                        }
                        ListeningWordList {
                            id: list
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            viewModel: vm
                            colors: root.colors
                        }
                    }
                }
                PlayerSection {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                }
                Item { Layout.preferredHeight: 20 }
            }
            ActionButtons {
                anchors.right: parent.right
                anchors.rightMargin: 24
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 150
            }
        }
    }

    Component {
        id: widePage
        Item {
            id: page
            property alias wordList: list
            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                DictationTopBar {
                    Layout.fillWidth: true
                    scope: root.scope
                    enableDesktopPanelsAction: function() { vm.enableDesktopPanels() }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 0
                    ColumnLayout {
                        objectName: "dictation-listening-workspace"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Item {
                            id: halves
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Item {
                                id: leftHalf
                                width: halves.width / 2
                                height: halves.height
                                readonly property real side: Math.min(0.72 * width, 0.6 * height, 340)
                                ListeningTurntable {
                                    anchors.centerIn: parent
                                    visible: vm.desktopTurntableVisible
                                    discSize: leftHalf.side
                                    breathing: root.breathing
                                    dark: root.dark
                                    colors: root.colors
                                    imageSource: vm.imageSource
                                    placeholderTapAction: root.phone ? null : function() { vm.tapDefaultImage() }
                                }
                                PictureSide {
                                    anchors.centerIn: parent
                                    visible: !vm.desktopTurntableVisible
                                    wide: true
                                    width: leftHalf.side
                                    height: leftHalf.side
                                }
                                TapHandler { onTapped: vm.toggleDesktopTurntable() }
                            }
                            ColumnLayout {
                                x: halves.width / 2
                                width: halves.width / 2 - 24
                                height: halves.height
                                spacing: 12
                                Text {
                                    objectName: "dictation-listening-section-title"
                                    Layout.fillWidth: true
                                    Layout.topMargin: 12
                                    textFormat: Text.PlainText
                                    text: vm.title
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    wrapMode: Text.Wrap
                                    font.pixelSize: 22
                                    font.bold: true
                                    color: root.colors.primary
                                }
                                SectionTags { Layout.fillWidth: true }
                                ListeningWordList {
                                    id: list
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    viewModel: vm
                                    colors: root.colors
                                }
                            }
                        }
                        PlayerSection {
                            wide: true
                            Layout.alignment: Qt.AlignHCenter
                            Layout.maximumWidth: 820
                            Layout.fillWidth: true
                        }
                        Item { Layout.preferredHeight: 20 }
                    }
                    // The study panel's place: held closed until the learner first asks for the
                    // word list, then as the page setting says.
                    Item {
                        objectName: "dictation-listening-study-panel"
                        visible: vm.studyPanelOpen
                        Layout.fillHeight: true
                        Layout.preferredWidth: visible ? 460 : 0
                        Loader {
                            anchors.fill: parent
                            active: parent.visible
                            sourceComponent: DictationStudyPanel {
                                controller: root.scope ? root.scope.study : null
                            }
                        }
                    }
                }
            }
            ActionButtons {
                wide: true
                horizontal: true
                anchors.right: parent.right
                // Beside the study panel when it is open, not over it.
                readonly property real panelWidth: vm.studyPanelOpen ? 460 : 0
                anchors.rightMargin: panelWidth + Math.max(32, (page.width - panelWidth - 820) / 2 + 32)
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 160
            }
        }
    }
}
