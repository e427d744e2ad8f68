// The styled text view: its edit filter as tables, then the field itself fed with real key,
// clipboard, drop and input-method events.
#include "KitTestSupport.h"

#include "kit/QKTextEditFilter.h"
#include "kit/QKTextView.h"
#include "kit/TextEditingClickMonitor.h"
#include "platform/foundation/MemorySecretStore.h"
#include "platform/foundation/SecretStore.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

using kittest::NotificationCounter;
using Filter = QKTextEditFilter;

namespace {

// Builds the bounds dictionary that the filter reads for slider text: minimum, maximum and whether
// the sign is shown. For example, bounds(-100, 100, true) lets a leading minus through, while
// bounds(0, 100, false) refuses it.
QVariantMap bounds(int minimum, int maximum, bool showsSign)
{
    return {{Filter::kMinValue, minimum},
            {Filter::kMaxValue, maximum},
            {Filter::kShowNegativeValue, showsSign}};
}

// A window holding one field, shown and active so that the field can take the focus.
struct FieldWindow {
    // Declared first, so it exists before the children and the monitor that take its address. It
    // is also destroyed last, and as their Qt parent it deletes field and elsewhere.
    QWidget window;
    QKTextView* field = new QKTextView(&window);
    // A second widget below the field, used as a click target away from the field so a test can
    // check that editing ends.
    QWidget* elsewhere = new QWidget(&window);
    // Watches clicks in the window. The tests expect a click on elsewhere to end editing and a
    // click inside the field to keep it.
    TextEditingClickMonitor monitor{&window};

    // The style number selects the filter's rules, as the tables below show: 0 is short text, 1 is
    // an integer, 2 is search, 3 is long text and 4 is slider text.
    explicit FieldWindow(int style)
    {
        window.resize(400, 120);
        field->setGeometry(10, 10, 200, 23);
        field->setStyle(style);
        elsewhere->setGeometry(10, 60, 200, 40);
        // A field only takes the focus in an active window, so the window is shown, activated and
        // waited for before any test clicks into it.
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // A real mouse click gives the field the focus the way a user would, which starts editing.
    void focus() { QTest::mouseClick(field, Qt::LeftButton); }
};

// Records the changes a field reports and serves a bounds dictionary.
class FieldDelegate : public QKTextViewTextDelegate {
public:
    // Served only while non-empty, because answersParamsDictionaryForSlider reports whether there
    // is a dictionary to ask for.
    QVariantMap params;
    QStringList seen;
    // Keeps the text at each reported change, so a test can check the last value the field
    // reported.
    void textDidChangeInTextView(QKTextView* view) override { seen << view->string(); }
    bool answersParamsDictionaryForSlider() const override { return !params.isEmpty(); }
    QVariantMap getParamsDictionaryForSlider() override { return params; }
};

} // namespace

// Reads like strtol and then clamps. Leading spaces are skipped and one sign is allowed, then
// digits are read up to the first non-digit. For example, "1-2" stops at the minus and gives 1,
// "--3" finds no digit after the first sign and gives 0, and eleven nines pass the int maximum and
// clamp to it.
TEST(QKTextEditFilter, IntValueReadsLikeThePlatform)
{
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"abc", 0},
        {"  42x", 42},
        {"-7", -7},
        {"+5", 5},
        {"1-2", 1},
        {"--3", 0},
        {"99999999999", std::numeric_limits<int>::max()},
        {"-99999999999", std::numeric_limits<int>::min()},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Filter::intValue(text), value) << text;
}

// An Edit is {start, length, replacement} over the old text. The cursor after the change settles
// ambiguity between equal letters: "aa" to "aaa" with the cursor at 2 puts the inserted "a" at 1,
// because the cursor sits just behind it.
TEST(QKTextEditFilter, EditBetweenTwoTexts)
{
    struct Case {
        const char *before, *after;
        int cursor;
        Filter::Edit expected;
    };
    const Case cases[] = {
        {"aa", "aaa", 2, {1, 0, "a"}},     // typed between two equal letters
        {"aab", "ab", 1, {1, 1, ""}},      // backspace
        {"ab", "b", 0, {0, 1, ""}},        // forward delete
        {"abc", "aXc", 2, {1, 1, "X"}},    // one letter replaced
        {"abc", "xy", 2, {0, 3, "xy"}},    // everything pasted over
        {"", "hello", 5, {0, 0, "hello"}}, // pasted into nothing
        {"abc", "", 0, {0, 3, ""}},        // cut everything
    };
    // Each field of the edit is checked on its own, with both texts streamed, so a failure names
    // the case.
    for (const Case& c : cases) {
        const Filter::Edit edit = Filter::editBetween(c.before, c.after, c.cursor);
        EXPECT_EQ(edit.start, c.expected.start) << c.before << " -> " << c.after;
        EXPECT_EQ(edit.length, c.expected.length) << c.before << " -> " << c.after;
        EXPECT_EQ(edit.replacement, c.expected.replacement) << c.before << " -> " << c.after;
    }
}

// A Decision carries four parts: whether to accept the edit, an optional corrected text that
// replaces it, whether a commit is posted and whether editing ends. Refusing a Return or Tab while
// ending editing keeps those keys out of the text.
TEST(QKTextEditFilter, EditsPerStyle)
{
    // One below the limit of 32, so adding one letter crosses it.
    const QString thirtyOne(31, u'x');
    // Adding one letter to these 74 gives 75, which is still allowed; starting from 75 gives 76,
    // which is refused.
    const QString seventyFour(74, u'x');
    const QVariantMap signedBounds = bounds(-100, 100, true);
    const QVariantMap unsignedBounds = bounds(0, 100, false);
    struct Case {
        int style;
        QString current;
        Filter::Edit edit;
        QVariantMap bounds;
        bool accept;
        QString corrected; // empty: none
        bool endsEditing;
        const char* what;
    };
    const Case cases[] = {
        {0, "abc", {3, 0, "d"}, {}, true, {}, false, "short text"},
        {0, thirtyOne, {31, 0, "x"}, {}, false, {}, false, "32 characters are too many"},
        {0, "abc", {0, 0, "-"}, {}, false, {}, false, "no minus without a bounds dictionary"},
        {0, "abc", {1, 0, "+"}, {}, false, {}, false, "no plus either"},
        {0, "abc", {3, 0, "\n"}, {}, false, {}, true, "Return ends editing"},
        {3, "abc", {3, 0, "\t"}, {}, false, {}, true, "Tab ends editing"},
        {1, "12", {2, 0, "3"}, {}, true, {}, false, "digits"},
        {1, "12345", {5, 0, "6"}, {}, false, {}, false, "six digits are too many"},
        {1, "12", {2, 0, "a"}, {}, false, {}, false, "letters are no digits"},
        {1, "12", {0, 2, ""}, {}, true, {}, false, "the empty text is fine"},
        {2, thirtyOne, {0, 0, "y"}, {}, false, {}, false, "search: 32 are too many"},
        {3, seventyFour, {0, 0, "y"}, {}, true, {}, false, "long text: 75 are fine"},
        {3, seventyFour + "x", {0, 0, "y"}, {}, false, {}, false, "long text: 76 are too many"},
        {4, "", {0, 0, "-"}, signedBounds, true, {}, false, "a sign at the start"},
        {4, "5", {1, 0, "-"}, signedBounds, false, {}, false, "a sign elsewhere"},
        {4, "", {0, 0, "-"}, unsignedBounds, false, {}, false, "no sign without signed display"},
        {4,
         "-15",
         {3, 0, "0"},
         signedBounds,
         false,
         "-100",
         false,
         "below the minimum: the minimum"},
        {4, "50", {2, 0, "0"}, signedBounds, false, "100", false, "above the maximum: the maximum"},
        {4, "100", {3, 0, "0"}, signedBounds, false, {}, false, "already at the maximum"},
        {4, "10", {2, 0, "0"}, signedBounds, true, {}, false, "at the maximum"},
        {4, "0", {1, 0, "0"}, signedBounds, false, {}, false, "two zeros"},
        {4, "5", {1, 0, "a"}, signedBounds, false, {}, false, "a letter"},
        {4, "100", {0, 1, ""}, signedBounds, false, {}, false, "cutting 1 from 100 leaves 00"},
        {4,
         "",
         {0, 0, "7"},
         bounds(10, 100, false),
         true,
         {},
         false,
         "below a positive minimum: keep typing"},
        {9, "", {0, 0, "anything"}, {}, true, {}, false, "other styles accept"},
    };
    // For slider text the whole text after the edit is judged. For example, "-15" plus "0" is
    // "-150", which is below -100, so the edit is refused and "-100" is offered instead. "10" plus
    // "0" gives 100, which is accepted. "100" plus "0" gives 1000, which is refused with no
    // correction, and "" plus "7" under a minimum of 10 is accepted because more digits may
    // follow.
    for (const Case& c : cases) {
        const Filter::Decision d =
            Filter::shouldChangeTextInRange(c.style, c.current, c.edit, c.bounds);
        EXPECT_EQ(d.accept, c.accept) << c.what;
        // A missing correction compares as the empty string, which matches the empty corrected
        // field in the table.
        EXPECT_EQ(d.correctedText.value_or(QString()), c.corrected) << c.what;
        // A commit is posted exactly when the filter supplies a corrected text.
        EXPECT_EQ(d.postsCommit, !c.corrected.isEmpty()) << c.what;
        EXPECT_EQ(d.endsEditing, c.endsEditing) << c.what;
    }
}

// acceptedSliderText is the shown text while typing: leading zeros are dropped and, with a signed
// display, positive values get a plus, so "05" becomes "+5". Zero and a lone "-" stay as they are
// so typing can go on. committedSliderText is the text at the end: letters are dropped, the value
// is clamped, and an empty text takes the default or else "0".
TEST(QKTextEditFilter, SliderTextsWhileTypingAndAtTheEnd)
{
    const QVariantMap signedBounds = bounds(-100, 100, true);
    const QVariantMap unsignedBounds = bounds(0, 100, false);
    QVariantMap withDefault = signedBounds;
    withDefault.insert(Filter::kDefValue, 7);
    const std::tuple<const char*, QVariantMap, const char*> accepted[] = {
        {"5", signedBounds, "+5"},  {"05", signedBounds, "+5"}, {"05", unsignedBounds, "5"},
        {"-5", signedBounds, "-5"}, {"0", signedBounds, "0"},   {"-", signedBounds, "-"},
    };
    for (const auto& [text, b, expected] : accepted)
        EXPECT_EQ(Filter::acceptedSliderText(text, b), expected) << text;
    const std::tuple<const char*, QVariantMap, const char*> committed[] = {
        {"42", signedBounds, "+42"},  {"4a2", signedBounds, "+42"},  {"", withDefault, "+7"},
        {"", signedBounds, "0"},      {"150", signedBounds, "+100"}, {"-150", signedBounds, "-100"},
        {"42", unsignedBounds, "42"}, {"-", signedBounds, "0"},
    };
    for (const auto& [text, b, expected] : committed)
        EXPECT_EQ(Filter::committedSliderText(text, b), expected) << text;
    // The steps of a commit in order. Non-digits are removed, so "1x50" becomes "150"; that is
    // clamped to "100", and the plus sign is added last to give "+100".
    EXPECT_EQ(Filter::sliderCommitSteps("1x50", signedBounds), (QStringList{"150", "100", "+100"}));
}

TEST(QKTextView, IntegerFieldCommitsValidValuesOnce)
{
    FieldWindow w(1);
    QKTextView& field = *w.field;
    // A new integer field starts at 500 before any setter is called.
    EXPECT_EQ(field.startIntValue(), 500);
    field.setString("500");
    // Created before any typing, so it counts only the commits caused by the edits below.
    NotificationCounter commits(QKTextView::kStartIntValueUserDidChange);
    w.focus();
    field.selectAll();
    // Each key goes through the filter on its own, so the first five digits land and the sixth is
    // refused.
    QTest::keyClicks(&field, "123456");
    EXPECT_EQ(field.string(), "12345") << "the sixth digit is refused";
    QTest::keyClick(&field, Qt::Key_A);
    EXPECT_EQ(field.string(), "12345");

    field.selectAll();
    QTest::keyClicks(&field, "0");
    // Ended directly rather than by a key, to check that an out-of-range value reverts to the
    // previous one without a commit.
    w.field->endEditing();
    EXPECT_EQ(field.string(), "500") << "0 is below the minimum 1";
    EXPECT_EQ(commits.count(), 0);

    w.focus();
    field.selectAll();
    QTest::keyClicks(&field, "640");
    // Return ends editing and commits 640, and the focus leaves the field.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_FALSE(field.hasFocus());
    EXPECT_EQ(field.string(), "640");
    EXPECT_EQ(field.startIntValue(), 640);
    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(commits.last().sender, &field);

    w.focus();
    // Tab also ends editing, but with an unchanged value no notification follows.
    QTest::keyClick(&field, Qt::Key_Tab);
    EXPECT_EQ(commits.count(), 1) << "leaving without a change commits nothing";
    EXPECT_EQ(field.string(), "640") << "Tab inserts nothing";
}

TEST(QKTextView, IntegerBounds)
{
    // No window is needed here, because only the setters and getters are exercised.
    QKTextView field;
    // The start value of 500 lies above the new maximum, so it is pulled down to 300 and the text
    // follows it.
    field.setMaxIntValue(300);
    EXPECT_EQ(field.startIntValue(), 300);
    EXPECT_EQ(field.stringValue(), "300");
    field.setMinIntValue(400); // not below the maximum: ignored
    EXPECT_EQ(field.minIntValue(), 1);
    field.setMinIntValue(299);
    // Only values within [299, 300] are taken, so 10 leaves the start value unchanged.
    field.setStartIntValue(10); // outside the bounds: ignored
    EXPECT_EQ(field.startIntValue(), 300);
    field.setStartIntValue(299);
    EXPECT_EQ(field.string(), "299");
}

TEST(QKTextView, PasteCutDropAndInputMethodsPassTheFilter)
{
    FieldWindow w(0);
    QKTextView& field = *w.field;
    w.focus();
    // The pasted text is judged as a whole: one refused character refuses all of it, so the field
    // stays empty instead of becoming "ab".
    QApplication::clipboard()->setText("a+b");
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.string(), "") << "a pasted plus sign is refused";
    QApplication::clipboard()->setText("ok");
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.string(), "ok");

    // Text committed by an input method passes the same filter as typed keys.
    QInputMethodEvent composed;
    composed.setCommitString("-");
    QCoreApplication::sendEvent(&field, &composed);
    EXPECT_EQ(field.string(), "ok") << "an input method's minus is refused too";
    QInputMethodEvent accented;
    accented.setCommitString(QString::fromUtf8("é"));
    QCoreApplication::sendEvent(&field, &accented);
    EXPECT_EQ(field.string(), QString::fromUtf8("oké"));

    QMimeData dropped;
    dropped.setText("+1");
    // The drop point (5, 10) lies inside the field, so the drop targets its text.
    QDropEvent drop(QPointF(5, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &drop);
    EXPECT_EQ(field.string(), QString::fromUtf8("oké")) << "a dropped plus sign is refused";

    // Slider rules with signed bounds: removing the first character of "100" would leave "00",
    // which the filter refuses, so the cut changes nothing.
    field.setStyle(4);
    field.setParamsForSliderString(bounds(-100, 100, true));
    field.setString("100");
    field.setSelection(0, 1);
    QTest::keyClick(&field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field.string(), "100") << "cutting the 1 would leave 00";
}

TEST(QKTextView, SliderFieldCorrectsToABoundAndCommitsShortlyAfter)
{
    FieldWindow w(4);
    QKTextView& field = *w.field;
    FieldDelegate delegate;
    delegate.params = bounds(-100, 100, true);
    field.setTextDelegate(&delegate);
    NotificationCounter commits(QKTextView::kStartIntValueUserDidChange);
    w.focus();
    // Typed one key at a time: "-", "-1" and "-15" are accepted, and "-150" is replaced by the
    // minimum "-100".
    QTest::keyClicks(&field, "-150");
    EXPECT_EQ(field.string(), "-100");
    EXPECT_EQ(commits.count(), 0) << "committed 0.1 s later";
    // Runs the event loop until the delayed commit arrives or the wait gives up.
    QTRY_COMPARE(commits.count(), 1);

    field.selectAll();
    // With a signed display the plus sign is shown while typing, not only when editing ends.
    QTest::keyClicks(&field, "42");
    EXPECT_EQ(field.string(), "+42") << "signed display shows the plus sign while typing";
    QTest::mouseClick(w.elsewhere, Qt::LeftButton);
    EXPECT_FALSE(field.hasFocus()) << "a click elsewhere ends editing";
    EXPECT_EQ(field.string(), "+42");
    EXPECT_EQ(commits.count(), 2);
    EXPECT_EQ(delegate.seen.last(), "+42");
}

TEST(QKTextView, AClickInsideKeepsEditing)
{
    FieldWindow w(0);
    w.focus();
    // The point (40, 10) lies inside the field's 200 by 23 area, so the click must leave the focus
    // where it is.
    QTest::mouseClick(w.field, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_TRUE(w.field->hasFocus());
    QTest::mouseClick(w.elsewhere, Qt::LeftButton);
    EXPECT_FALSE(w.field->hasFocus());
}

TEST(QKTextView, PasswordShowsBulletsAndGoesOnlyToTheSecretStore)
{
    // A raw pointer is kept so the store can be inspected after ownership moves to the shared
    // slot.
    auto memory = std::make_unique<MemorySecretStore>();
    MemorySecretStore* store = memory.get();
    SecretStore::setShared(std::move(memory));
    {
        // The block makes sure the fields are destroyed before the shared store is cleared at the
        // end.
        FieldWindow w(0);
        QKTextView& field = *w.field;
        // With this flag set, the field shows one bullet per character and keeps the typed text in
        // originalPassword.
        field.setSequired(true);
        w.focus();
        QTest::keyClicks(&field, "ab");
        EXPECT_EQ(field.string(), QString(2, QKTextView::kBullet));
        EXPECT_EQ(field.originalPassword(), "ab");
        // The plus sign is refused by the style 0 filter, so neither the bullets nor the kept
        // password change.
        QTest::keyClick(&field, Qt::Key_Plus);
        EXPECT_EQ(field.string(), QString(2, QKTextView::kBullet))
            << "a refused edit changes neither";
        EXPECT_EQ(field.originalPassword(), "ab");
        // Backspace removes "b" and the paste adds "xy", giving "axy" behind three bullets.
        QTest::keyClick(&field, Qt::Key_Backspace);
        QApplication::clipboard()->setText("xy");
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field.string(), QString(3, QKTextView::kBullet));
        EXPECT_EQ(field.originalPassword(), "axy");

        // The value handed out must be neither the password itself nor its base64 text, and saving
        // it files exactly one entry in the store.
        const QString stored = field.cryptedPassword();
        EXPECT_FALSE(stored.contains("axy"));
        EXPECT_NE(stored, QString::fromLatin1(QByteArray("axy").toBase64()));
        EXPECT_EQ(store->count(), 1);

        QKTextView restored;
        restored.setSequired(true);
        int arrivals = 0;
        // The callback runs once for each password found in the store. A value with no stored
        // entry gives no call and keeps the current password.
        restored.setCryptedPassword(stored, [&] { ++arrivals; });
        EXPECT_EQ(restored.originalPassword(), "axy");
        EXPECT_EQ(restored.string(), QString(3, QKTextView::kBullet));
        EXPECT_EQ(arrivals, 1);
        restored.setCryptedPassword(QStringLiteral("nothing filed here"), [&] { ++arrivals; });
        EXPECT_EQ(arrivals, 1) << "no arrival without a stored password";
        EXPECT_EQ(restored.originalPassword(), "axy");

        QKTextView empty;
        // A field that never held a password hands out an empty value.
        EXPECT_TRUE(empty.cryptedPassword().isEmpty());
    }
    SecretStore::setShared(nullptr);
}
