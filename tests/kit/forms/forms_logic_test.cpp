#include <QSignalSpy>

#include <gtest/gtest.h>

#include "fake_timers.h"
#include "p_auto_complete_state.h"
#include "p_group_aware_corners.h"
#include "p_input_group.h"
#include "p_input_number_logic.h"
#include "p_input_number_state.h"
#include "p_input_text_state.h"
#include "p_text_controller.h"

namespace {

using namespace tessera;
namespace N = tessera::PInputNumberLogic;

// Starts an item as the QML engine does once its settings are known.
void complete(QQuickItem& item) {
    auto& status = static_cast<QQmlParserStatus&>(item);
    status.classBegin();
    status.componentComplete();
}

struct ParseCase {
    const char* text;
    QVariant expected;  // invalid: no number
};

class NumberParse : public ::testing::TestWithParam<ParseCase> {};

// GIVEN a typed text WHEN it is parsed THEN only digits, signs and points count, and a point
// makes a real.
TEST_P(NumberParse, KeepsDigitsSignsAndPoint) {
    const ParseCase c = GetParam();
    const QVariant parsed = N::parse(QString::fromUtf8(c.text));
    ASSERT_EQ(parsed.isValid(), c.expected.isValid()) << c.text;
    if (c.expected.isValid()) {
        EXPECT_EQ(parsed.typeId(), c.expected.typeId()) << c.text;
        EXPECT_EQ(parsed.toDouble(), c.expected.toDouble()) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberParse,
    ::testing::Values(ParseCase{"1,000", QVariant(qlonglong(1000))},
                      ParseCase{"12 s", QVariant(qlonglong(12))}, ParseCase{"", QVariant()},
                      ParseCase{"-", QVariant()}, ParseCase{"abc", QVariant()},
                      ParseCase{"1.5", QVariant(1.5)}, ParseCase{"-7", QVariant(qlonglong(-7))},
                      ParseCase{"+3", QVariant(qlonglong(3))}, ParseCase{"1-2", QVariant()},
                      ParseCase{"1.2.3", QVariant()},
                      ParseCase{"99999999999999999999", QVariant()}));

// GIVEN bounds WHEN numbers are clamped THEN min applies first, then max, and a real in range
// stays a real.
TEST(NumberClamp, MinThenMax) {
    struct Case {
        QVariant number;
        std::optional<int> min, max;
        double expected;
    };
    const Case cases[] = {
        {qlonglong(250), 1, 100, 100},
        {qlonglong(0), 1, 100, 1},
        {qlonglong(50), 1, 100, 50},
        {qlonglong(-5), std::nullopt, 10, -5},
        {1.5, 1, 100, 1.5},
        {qlonglong(7), 10, 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(N::clamp(c.number, c.min, c.max).toDouble(), c.expected);
    }
    EXPECT_EQ(N::clamp(1.5, 1, 100).typeId(), QMetaType::Double);
}

// GIVEN a text that gives no number WHEN committing THEN the current number, then min, then 0.
TEST(NumberCommit, FallbackChain) {
    EXPECT_EQ(N::commitValue("42", qlonglong(7), 1).toDouble(), 42);
    EXPECT_EQ(N::commitValue("abc", qlonglong(7), 1).toDouble(), 7);
    EXPECT_EQ(N::commitValue("", QVariant(), 3).toDouble(), 3);
    EXPECT_EQ(N::commitValue("", QVariant(), std::nullopt).toDouble(), 0);
}

TEST(NumberFormat, DigitsOrShortestReal) {
    EXPECT_EQ(N::format(QVariant()), "");
    EXPECT_EQ(N::format(qlonglong(100)), "100");
    EXPECT_EQ(N::format(2.5), "2.5");
    EXPECT_EQ(N::format(0.1 + 0.2), "0.30000000000000004");
}

// GIVEN the stepper's bounds WHEN asked THEN minus stops at min (or 0), plus at max (or never).
TEST(NumberStepper, ButtonsFollowBounds) {
    EXPECT_FALSE(N::canDecrease(1, 1));
    EXPECT_TRUE(N::canDecrease(2, 1));
    EXPECT_FALSE(N::canDecrease(0, std::nullopt));
    EXPECT_TRUE(N::canDecrease(-0 + 1, std::nullopt));
    EXPECT_FALSE(N::canIncrease(100, 100));
    EXPECT_TRUE(N::canIncrease(1000000, std::nullopt));
}

// GIVEN a field with min 1 and max 100 WHEN 250 is typed THEN 100 is reported and the text
// stays; WHEN committed THEN the text shows 100 and 100 is reported again.
TEST(NumberState, TypingClampsReportAndCommitRewrites) {
    PInputNumberState state;
    state.setMin(1);
    state.setMax(100);
    state.setValue(5);
    complete(state);
    QSignalSpy changed(&state, &PInputNumberState::changed);

    state.controller()->edit("250", 3);
    state.textEdited("250");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDouble(), 100);
    EXPECT_EQ(state.controller()->text(), "250");

    state.commit();
    EXPECT_EQ(state.controller()->text(), "100");
    EXPECT_EQ(changed.count(), 2);

    // WHEN the page echoes 100 THEN the text and caret stay.
    state.controller()->setCursorPosition(1);
    state.setValue(100);
    EXPECT_EQ(state.controller()->cursorPosition(), 1);
    // WHEN the page passes another value THEN the text shows it.
    state.setValue(7);
    EXPECT_EQ(state.controller()->text(), "7");
}

TEST(NumberState, LettersReportNothingAndCommitRestores) {
    PInputNumberState state;
    state.setValue(9);
    complete(state);
    QSignalSpy changed(&state, &PInputNumberState::changed);
    state.controller()->edit("abc", 3);
    state.textEdited("abc");
    EXPECT_EQ(changed.count(), 0);
    state.commit();
    EXPECT_EQ(state.controller()->text(), "9");
    EXPECT_EQ(changed.count(), 1);
}

// The group-aware corner rule, one row per position.
TEST(GroupAwareBox, CornersAndLeftBorderPerPosition) {
    struct Case {
        std::optional<PButtonGroupPosition::Value> position;
        GroupAwareBox expected;
    };
    const Case cases[] = {
        {std::nullopt, {6, 6, 6, 6, true}},
        {PButtonGroupPosition::First, {6, 0, 0, 6, true}},
        {PButtonGroupPosition::Middle, {0, 0, 0, 0, false}},
        {PButtonGroupPosition::Last, {0, 6, 6, 0, false}},
        {PButtonGroupPosition::Only, {6, 6, 6, 6, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(groupAwareBox(c.position, 6), c.expected);
    }
}

// GIVEN fixed and flexible children WHEN a row is laid out THEN fixed keep their width and
// flexible ones share the rest by flex; loose ones never grow past their own width.
TEST(InputGroupLayout, FlexSharesTheRest) {
    const std::vector<InputGroupChild> children = {{50, 0, true}, {100, 2, true}, {100, 1, true}};
    EXPECT_EQ(PInputGroup::childWidths(children, 350), (std::vector<double>{50, 200, 100}));
    EXPECT_EQ(PInputGroup::childWidths(children, -1), (std::vector<double>{50, 100, 100}));
    const std::vector<InputGroupChild> loose = {{50, 0, true}, {40, 1, false}};
    EXPECT_EQ(PInputGroup::childWidths(loose, 300), (std::vector<double>{50, 40}));
}

TEST(InputTextMetrics, SizeTable) {
    EXPECT_EQ(PInputTextState::metricsFor(PSize::Small), (InputTextMetrics{32, 12, 6, 12}));
    EXPECT_EQ(PInputTextState::metricsFor(PSize::Normal),
              PInputTextState::metricsFor(PSize::Medium));
    EXPECT_EQ(PInputTextState::metricsFor(PSize::Medium), (InputTextMetrics{40, 12, 8, 14}));
    EXPECT_EQ(PInputTextState::metricsFor(PSize::Large), (InputTextMetrics{48, 16, 12, 16}));
}

// GIVEN a disabled field WHEN it would gain focus THEN it keeps the unfocused border and casts
// no shadow.
TEST(InputTextState, DisabledIgnoresFocusAndHasNoShadow) {
    PInputTextState state;
    state.setDisabled(true);
    complete(state);
    const QColor unfocused = state.borderColor();
    state.setFieldFocus(true);
    EXPECT_FALSE(state.focused());
    EXPECT_EQ(state.borderColor(), unfocused);
    EXPECT_FALSE(state.shadowVisible());
}

// GIVEN an own controller WHEN the page passes one THEN the own is deleted and the page's is
// never; WHEN the page takes it away THEN a fresh own controller holds the value.
TEST(InputTextState, ControllerOwnership) {
    PInputTextState state;
    state.setValue(QString("start"));
    complete(state);
    QPointer<PTextController> own = state.effectiveController();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->text(), "start");

    PTextController page("page");
    state.setController(&page);
    EXPECT_TRUE(own.isNull());
    EXPECT_EQ(state.effectiveController(), &page);

    state.setController(nullptr);
    ASSERT_NE(state.effectiveController(), nullptr);
    EXPECT_NE(state.effectiveController(), &page);
    EXPECT_EQ(state.effectiveController()->text(), "start");
    EXPECT_EQ(page.text(), "page");

    // WHEN value changes to a text other than the current one THEN it replaces it.
    state.setValue(QString("next"));
    EXPECT_EQ(state.effectiveController()->text(), "next");
    EXPECT_EQ(state.effectiveController()->cursorPosition(), 4);
}

QString identity(const QVariant& v) {
    return v.toString();
}

struct SearchCase {
    const char* query;
    bool multiple;
    QVariantList selected;
    QVariantList expected;
};

class AutoCompleteSearch : public ::testing::TestWithParam<SearchCase> {};

// GIVEN Apple, Banana and Pineapple as texts WHEN searching THEN the trimmed query comes first,
// then the matches in order, without the one equal to the query and without chosen ones.
TEST_P(AutoCompleteSearch, TypedTextFirst) {
    const SearchCase c = GetParam();
    const QVariantList suggestions = {"Apple", "Banana", "Pineapple"};
    EXPECT_EQ(
        PAutoCompleteState::search(suggestions, identity, c.query, c.multiple, c.selected, true),
        c.expected)
        << c.query;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AutoCompleteSearch,
    ::testing::Values(SearchCase{" APP ", false, {}, {"APP", "Apple", "Pineapple"}},
                      SearchCase{"apple", false, {}, {"apple", "Pineapple"}},
                      SearchCase{"", false, {}, {"Apple", "Banana", "Pineapple"}},
                      SearchCase{"   ", true, {"Banana"}, {"Apple", "Pineapple"}},
                      SearchCase{"apple", true, {"Pineapple"}, {"apple"}},
                      SearchCase{"Banana", true, {"Banana"}, {"Banana"}}));

// GIVEN values that are not texts WHEN nothing matches THEN the result is empty (no typed text).
TEST(AutoCompleteSearchObjects, NoTypedTextForOtherTypes) {
    const QVariantList suggestions = {QVariantMap{{"n", "one"}}};
    auto label = [](const QVariant& v) { return v.toMap().value("n").toString(); };
    EXPECT_TRUE(PAutoCompleteState::search(suggestions, label, "zz", false, {}, false).isEmpty());
    EXPECT_EQ(PAutoCompleteState::search(suggestions, label, "ON", false, {}, false).size(), 1);
}

class AutoCompleteState : public ::testing::Test {
protected:
    void SetUp() override {
        m_state.setTimerFactory(m_timers.factory<tessera::KitTimer>());
        m_state.setSuggestions({"a", "b", "c"});
    }
    void start(bool multiple, const QVariant& value = {}, const QVariantList& values = {}) {
        m_state.setMultiple(multiple);
        m_state.setValue(value);
        m_state.setValues(values);
        complete(m_state);
    }
    corvanta::testing::FakeTimers m_timers;
    PAutoCompleteState m_state;
};

// GIVEN chosen a and b with an empty text WHEN Backspace THEN b goes; with text it is left to
// the field.
TEST_F(AutoCompleteState, BackspaceRemovesLastChipOnlyWhenTextIsEmpty) {
    start(true, {}, {"a", "b"});
    QSignalSpy selection(&m_state, &PAutoCompleteState::selectionChanged);
    EXPECT_TRUE(m_state.handleKey(Qt::Key_Backspace));
    EXPECT_EQ(m_state.selectedItems(), (QVariantList{"a"}));
    ASSERT_EQ(selection.count(), 1);
    m_state.textController()->edit("x", 1);
    EXPECT_FALSE(m_state.handleKey(Qt::Key_Backspace));
    EXPECT_EQ(m_state.selectedItems(), (QVariantList{"a"}));
}

// GIVEN an open composition WHEN Enter THEN nothing is chosen; GIVEN a closed popup WHEN Enter
// or Escape THEN both pass through.
TEST_F(AutoCompleteState, EnterChoosesOnlyWithoutCompositionAndWithPopup) {
    start(true);
    QSignalSpy chosen(&m_state, &PAutoCompleteState::selected);
    EXPECT_FALSE(m_state.handleKey(Qt::Key_Return));
    EXPECT_FALSE(m_state.handleKey(Qt::Key_Escape));

    m_state.textController()->edit("b", 1);
    m_state.textEdited("b");
    ASSERT_TRUE(m_state.overlayVisible());
    m_state.textController()->setComposing(true);
    EXPECT_FALSE(m_state.handleKey(Qt::Key_Return));
    EXPECT_EQ(chosen.count(), 0);

    m_state.textController()->setComposing(false);
    QSignalSpy texts(&m_state, &PAutoCompleteState::textChanged);
    EXPECT_TRUE(m_state.handleKey(Qt::Key_Return));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "b");
    EXPECT_FALSE(m_state.overlayVisible());
    EXPECT_EQ(m_state.textController()->text(), "");
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), "");
}

// GIVEN a chosen value WHEN it is chosen again THEN only the text is cleared.
TEST_F(AutoCompleteState, ChoosingAChosenValueOnlyClearsText) {
    start(true, {}, {"a"});
    QSignalSpy chosen(&m_state, &PAutoCompleteState::selected);
    QSignalSpy selection(&m_state, &PAutoCompleteState::selectionChanged);
    m_state.textController()->edit("a", 1);
    m_state.selectOption("a");
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(m_state.textController()->text(), "");
}

// GIVEN single mode with value b WHEN the learner types over it and the focus leaves THEN the
// label comes back only after the 150 ms timer, and not when the focus came back first.
TEST_F(AutoCompleteState, FocusLossRestoresLabelAfterDelay) {
    start(false, QString("b"));
    EXPECT_EQ(m_state.textController()->text(), "b");
    m_state.setInputFocus(true);
    m_state.textController()->edit("zz", 2);
    m_state.textEdited("zz");
    ASSERT_TRUE(m_state.overlayVisible());

    m_state.setInputFocus(false);
    EXPECT_EQ(m_timers.latest().intervalMs, 150);
    EXPECT_TRUE(m_state.overlayVisible());
    m_state.setInputFocus(true);
    m_timers.latest().fire();
    EXPECT_TRUE(m_state.overlayVisible());
    EXPECT_EQ(m_state.textController()->text(), "zz");

    m_state.setInputFocus(false);
    m_timers.latest().fire();
    EXPECT_FALSE(m_state.overlayVisible());
    EXPECT_EQ(m_state.textController()->text(), "b");
}

TEST_F(AutoCompleteState, WithoutValueTypedTextStaysAfterFocusLoss) {
    start(false);
    m_state.setInputFocus(true);
    m_state.textController()->edit("zz", 2);
    m_state.textEdited("zz");
    m_state.setInputFocus(false);
    m_timers.latest().fire();
    EXPECT_EQ(m_state.textController()->text(), "zz");
}

// GIVEN a typed text WHEN the dropdown is toggled THEN every suggestion shows; again: hidden.
TEST_F(AutoCompleteState, ToggleListsAllSuggestions) {
    start(false);
    m_state.textController()->edit("a", 1);
    m_state.textEdited("a");
    m_state.hideOverlay();
    m_state.toggle();
    EXPECT_TRUE(m_state.overlayVisible());
    EXPECT_EQ(m_state.shownSuggestions(), (QVariantList{"a", "b", "c"}));
    m_state.toggle();
    EXPECT_FALSE(m_state.overlayVisible());
}

TEST_F(AutoCompleteState, ChipFieldWidthFollowsSelection) {
    start(true);
    EXPECT_EQ(m_state.chipFieldMaxWidth(), 200);
    m_state.selectOption("a");
    EXPECT_EQ(m_state.chipFieldMaxWidth(), 80);
}

}  // namespace
