// The edit filter of the styled text view. Style 4 corrects out-of-range typing to the nearer
// bound right away (and has it committed shortly after) instead of refusing it silently.
#include "kit/QKTextEditFilter.h"

#include <algorithm>
#include <limits>

namespace {

bool isSignOrDigit(QChar c)
{
    return c == u'-' || c == u'+' || (c >= u'0' && c <= u'9');
}

bool isDecimalDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A missing key reads as an empty string, which intValue turns into 0.
int boundOf(const QVariantMap& bounds, const QString& key)
{
    return QKTextEditFilter::intValue(bounds.value(key).toString());
}

// A default Decision has every flag off and no corrected text, which the view treats as a refusal
// that restores the last accepted text.
QKTextEditFilter::Decision refuse()
{
    return {};
}

QKTextEditFilter::Decision accept()
{
    QKTextEditFilter::Decision decision;
    decision.accept = true;
    return decision;
}

QKTextEditFilter::Decision correctTo(int value)
{
    QKTextEditFilter::Decision decision;
    decision.correctedText = QString::number(value);
    decision.postsCommit = true;
    return decision;
}

// Example with bounds 0 to 100: current "100" with candidate "1000" is refused; candidate "150" is
// corrected to "100"; candidate "-5" is corrected to "0". With a minimum of 10, candidate "5" is
// accepted, because a low value is only corrected when the minimum is not positive. After that,
// "00", "-0" and "+0" are refused, while "05" passes and is reformatted later.
QKTextEditFilter::Decision checkSliderValue(const QString& candidate, const QString& current,
                                            const QVariantMap& bounds)
{
    const int c = QKTextEditFilter::intValue(candidate);
    const int t = QKTextEditFilter::intValue(current);
    const int minimum = boundOf(bounds, QKTextEditFilter::kMinValue);
    const int maximum = boundOf(bounds, QKTextEditFilter::kMaxValue);
    if (t == maximum && c > maximum)
        return refuse();
    if (c < minimum && minimum <= 0)
        return correctTo(minimum);
    if (c > maximum)
        return correctTo(maximum);
    if (!std::all_of(candidate.begin(), candidate.end(), isSignOrDigit))
        return refuse();
    if (c == 0 && candidate.size() > 1)
        return refuse();
    return accept();
}

} // namespace

// Example: " -12x" gives -12 and "abc" gives 0. Accumulating in a long long lets the check catch
// the first digit past the int range, so "99999999999" stops at INT_MAX and "-99999999999" at
// INT_MIN.
int QKTextEditFilter::intValue(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && isDecimalDigit(text[i]); ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -value : value);
}

// Each limit applies to the whole candidate, so a paste that would exceed it is refused outright
// rather than cut. Styles outside 0 to 4 accept everything.
QKTextEditFilter::Decision QKTextEditFilter::isCorrectedString(int style, const QString& candidate,
                                                               const QString& current,
                                                               const QVariantMap& bounds)
{
    switch (style) {
    case 0:
    case 2:
        return candidate.size() < kShortTextLimit ? accept() : refuse();
    case 3:
        return candidate.size() < kLongTextLimit ? accept() : refuse();
    case 1:
        return candidate.size() < kIntegerLimit &&
                       std::all_of(candidate.begin(), candidate.end(), isDecimalDigit)
                   ? accept()
                   : refuse();
    case 4:
        return checkSliderValue(candidate, current, bounds);
    default:
        return accept();
    }
}

QKTextEditFilter::Decision QKTextEditFilter::shouldChangeTextInRange(int style,
                                                                     const QString& current,
                                                                     const Edit& edit,
                                                                     const QVariantMap& bounds)
{
    // A lone newline or tab is refused with a request to end editing, before any style check.
    if (edit.replacement == u"\n" || edit.replacement == u"\t") {
        Decision decision;
        decision.endsEditing = true;
        return decision;
    }
    // Clamping keeps the edit inside the text: start 9 in a 5-character text becomes 5, with
    // length 0.
    const int start = std::clamp(edit.start, 0, static_cast<int>(current.size()));
    const int length = std::clamp(edit.length, 0, static_cast<int>(current.size()) - start);
    QString candidate = current;
    candidate.replace(start, length, edit.replacement);
    Decision decision = isCorrectedString(style, candidate, current, bounds);
    // Refusals and style 4 corrections return here, before the sign rule is applied.
    if (!decision.accept)
        return decision;
    // Signs only at the very start, and only where negative values are shown.
    const bool signsAllowed = start == 0 && bounds.value(kShowNegativeValue).toBool();
    // This rule applies to every style: with empty bounds the flag reads false, so a replacement
    // containing '-' or '+' is refused at any position.
    if (!signsAllowed && (edit.replacement.contains(u'-') || edit.replacement.contains(u'+')))
        return refuse();
    return decision;
}

// Example: before "abc", after "abXc", cursor 3. The suffix may not reach behind the cursor, so at
// most 1 character ("c") matches; the prefix then matches "ab". The result is start 2, length 0,
// replacement "X". Tying the suffix to the cursor places an edit between repeated characters where
// the user typed it.
QKTextEditFilter::Edit QKTextEditFilter::editBetween(const QString& before, const QString& after,
                                                     int cursorAfter)
{
    const int cursor = std::clamp(cursorAfter, 0, static_cast<int>(after.size()));
    const int maxSuffix =
        std::min(static_cast<int>(after.size()) - cursor, static_cast<int>(before.size()));
    int suffix = 0;
    while (suffix < maxSuffix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const int maxPrefix = std::min(before.size(), after.size()) - suffix;
    int prefix = 0;
    while (prefix < maxPrefix && before[prefix] == after[prefix])
        ++prefix;
    return {prefix, static_cast<int>(before.size()) - suffix - prefix,
            after.mid(prefix, after.size() - suffix - prefix)};
}

QString QKTextEditFilter::signsAndDigits(const QString& text)
{
    QString kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), isSignOrDigit);
    return kept;
}

// Example: "007" gives "7", or "+7" under signed display; "5" under signed display gives "+5"; "0"
// and negative texts come back unchanged.
QString QKTextEditFilter::acceptedSliderText(const QString& text, const QVariantMap& bounds)
{
    const bool showsSign = bounds.value(kShowNegativeValue).toBool();
    const int value = intValue(text);
    if (text.startsWith(u'0') && text.size() > 1)
        return showsSign && value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
    if (value > 0 && showsSign)
        return QStringLiteral("+%1").arg(value);
    return text;
}

// Example with bounds 0 to 10 and signed display: "a12b" gives the steps "12", "10", "+10". An
// empty result adds the "kDefValue" text as a step before the bounds are applied.
QStringList QKTextEditFilter::sliderCommitSteps(const QString& text, const QVariantMap& bounds)
{
    QStringList steps;
    QString current = signsAndDigits(text);
    steps << current;
    if (current.isEmpty()) {
        current = bounds.value(kDefValue).toString();
        steps << current;
    }
    const int minimum = boundOf(bounds, kMinValue);
    const int maximum = boundOf(bounds, kMaxValue);
    int value = intValue(current);
    if (value > maximum || value < minimum) {
        value = value > maximum ? maximum : minimum;
        steps << QString::number(value);
    }
    const bool plus = value > 0 && bounds.value(kShowNegativeValue).toBool();
    steps << (plus ? QStringLiteral("+") : QString()) + QString::number(value);
    return steps;
}

QString QKTextEditFilter::committedSliderText(const QString& text, const QVariantMap& bounds)
{
    return sliderCommitSteps(text, bounds).constLast();
}
