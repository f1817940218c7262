import QtQuick
import QtQuick.Layouts
import Tessera

// Cards, the today plan, the navigation bars, the tab menu and the QR panel in their states.
Column {
    id: root
    objectName: "gallery-panels"
    width: parent ? parent.width : 1200
    spacing: 24

    function noop() {}

    component Caption: PText {
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }

    Caption { text: "Book and literature cards" }
    Flow {
        width: root.width
        spacing: 24
        PBookCard {
            objectName: "gallery-panels-book-card"
            width: 460
            maxWidth: 460
            title: "傲慢与偏见"
            description: "简·奥斯汀的经典小说，讲述伊丽莎白与达西的故事。"
            countText: "24 节"
            tags: ["经典", "小说", "英国文学"]
            chapters: [
                PArticleChapterData {
                    title: "第一卷"
                    PArticleSectionData { name: "Chapter 1"; tag: "新"; wordCountText: "12/40"; accuracyText: "92%" }
                    PArticleSectionData { name: "Chapter 2"; description: "本章介绍班内特一家。"; wordCountText: "0/35"; accuracyText: "-" }
                },
                PArticleChapterData {
                    title: "  "
                    PArticleSectionData { name: "Chapter 3"; wordCountText: "5/30"; accuracyText: "60%" }
                }
            ]
        }
        PArticleCard {
            objectName: "gallery-panels-article-card"
            width: 420
            maxWidth: 420
            title: "四级真题听力"
            countText: "8 篇"
            leading: Component { PIcon { glyph: "headphones"; size: 22; color: TesseraThemeProvider.data.primaryColor } }
            chapters: [
                PArticleChapterData {
                    title: "2023 年 6 月"
                    PArticleSectionData { name: "Section A"; wordCountText: "20/20"; accuracyText: "100%" }
                }
            ]
        }
    }

    Caption { text: "Covers and selection cards" }
    Row {
        spacing: 24
        PBookCover {
            objectName: "gallery-panels-cover"
            width: 110
            category: "CET-4"
            languageLabel: "English"
            icon: "menu_book"
            background: Component { Rectangle { radius: 10; gradient: Gradient {
                GradientStop { position: 0; color: "#6366F1" }
                GradientStop { position: 1; color: "#22C55E" } } } }
        }
        PBookCover {
            width: 80
            background: Component { Rectangle { radius: 8; color: "#0EA5E9" } }
        }
        Column {
            spacing: 12
            PBookSelectionCard {
                objectName: "gallery-panels-selection-selected"
                width: 340
                title: "新概念英语 2"
                subtitle: "1200 词"
                tagLabel: "推荐"
                tagBackground: "#EEF2FF"
                tagForeground: "#6366F1"
                selected: true
                showSelectionIndicator: true
                cover: Component { Rectangle { width: 44; height: 56; radius: 6; color: "#F97316" } }
                onTap: selected = !selected
            }
            PBookSelectionCard {
                width: 340
                title: "雅思核心词汇"
                subtitle: "3000 词"
                tagLabel: "进阶"
                showSelectionIndicator: true
                cover: Component { Rectangle { width: 44; height: 56; radius: 6; color: "#0EA5E9" } }
            }
        }
    }

    Caption { text: "Vocabulary cards" }
    Column {
        spacing: 12
        width: Math.min(root.width, 640)
        PVocabularyBookCard {
            objectName: "gallery-panels-vocabulary-book"
            width: parent.width
            title: "第一章 日常用语"
            subtitle: "36 个单词"
            selected: true
            reorderIndex: 0
            dragHandleLabel: "common.drag.to.reorder"
            leading: Component { Rectangle { radius: 14; color: "#EEF2FF" } }
            tags: [PTag { text: "已同步"; severity: PSeverity.Success }]
            menuItems: [AppPopupMenuItem { value: "rename"; label: "重命名" }]
        }
        PVocabularyBookCard {
            width: parent.width
            title: "导入草稿"
            subtitle: "12 个单词"
            leading: Component { Rectangle { radius: 14; color: "#FEF2F2" } }
        }
        PVocabularySectionCard {
            objectName: "gallery-panels-section-wide"
            width: parent.width
            title: "Unit 1"
            subtitle: "20 个单词"
            editLabel: "编辑"
        }
        PVocabularySectionCard {
            width: 420
            title: "Unit 2"
            subtitle: "18 个单词"
            editLabel: "编辑"
        }
        PVocabularySectionCard {
            width: 420
            title: "Unit 3"
            subtitle: "收起操作"
            editLabel: "编辑"
            collapseActions: true
        }
    }

    Caption { text: "Today plan" }
    Row {
        spacing: 24
        PBookDetailTodayPlan {
            objectName: "gallery-panels-today-plan"
            width: 380
            title: "今日计划"
            items: [
                PBookDetailTodayPlanItem { title: "Unit 1"; progressText: "已完成 12/20"; statusColor: "#22C55E"; statusLabel: "进行中"; onListen: root.noop(); onDictation: root.noop() },
                PBookDetailTodayPlanItem { title: "Unit 2"; statusColor: "#F97316"; statusLabel: "待复习"; onDictation: root.noop() }
            ]
        }
        PBookDetailTodayPlan {
            width: 380
            title: "今日计划"
        }
    }

    Caption { text: "Navigation" }
    Row {
        spacing: 24
        PSidebarNavigation {
            objectName: "gallery-panels-sidebar"
            extended: true
            showToggle: true
            items: [
                PSidebarNavigationItemData { icon: "home"; label: "首页"; tooltip: "首页"; selected: true },
                PSidebarNavigationItemData { icon: "menu_book"; label: "词书"; tooltip: "词书" }
            ]
        }
        PSidebarNavigation {
            extended: false
            showToggle: true
            items: [
                PSidebarNavigationItemData { icon: "home"; label: "首页"; tooltip: "首页" },
                PSidebarNavigationItemData { icon: "menu_book"; label: "词书"; selected: true }
            ]
        }
        Column {
            spacing: 16
            PBottomNavigationBar {
                id: bottomBar
                objectName: "gallery-panels-bottom-bar"
                width: 380
                selectedIndex: 1
                onTap: index => selectedIndex = index
                items: [
                    PBottomNavigationItem { icon: "home"; label: "首页" },
                    PBottomNavigationItem { icon: "menu_book"; label: "词书" },
                    PBottomNavigationItem { icon: "person"; label: "我的" }
                ]
            }
            PTabMenu {
                id: tabs
                objectName: "gallery-panels-tabs"
                width: 380
                activeIndex: 0
                onChange: index => activeIndex = index
                items: [
                    PMenuNode { key: "gallery-tab-0"; label: "单词" },
                    PMenuNode { key: "gallery-tab-1"; label: "例句" },
                    PMenuNode { key: "gallery-tab-2"; label: "笔记" }
                ]
            }
        }
    }

    Caption { text: "QR scan panel" }
    Row {
        objectName: "gallery-panels-qr"
        spacing: 24
        PQrScanPanel {
            width: 240
            size: 200
            showCountdown: true
            countdownSeconds: 57
            refreshable: false
            caption: "请使用微信扫码登录"
            qrBuilder: s => liveCode
        }
        PQrScanPanel {
            width: 240
            size: 200
            expired: true
            refreshable: true
            caption: "二维码已过期"
            qrBuilder: s => liveCode
        }
        PQrRefreshPrompt {
            size: 200
            padding: 20
            qrKey: "invalid-qr-placeholder"
        }
    }

    Component {
        id: liveCode
        PQrCode {
            text: "https://example.invalid/login?code=demo"
            finderColor: "#FF2D73F3"
            dataColor: "#FF1E293B"
            padding: 16
        }
    }
}
