#pragma once
// The rules by which a styled text view (QKTextView) accepts or refuses each edit, kept free of
// widgets so that they can be read and tested as a table. Every edit the user makes (typing,
// deleting, pasting, cutting, dropping, input methods) is described as a range of the current text
// and the string that replaces it, and judged here.
//
// Styles: 0 short text (< 32 characters), 1 positive integer (digits only, < 6 characters),
// 2 search (< 32), 3 long text (< 76), 4 a slider's value field, bounded by its bounds dictionary.
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QKTextEditFilter {
public:
    // Keys of the bounds dictionary of style 4.
    static inline const QString kMinValue = QStringLiteral("kMinValue");
    static inline const QString kMaxValue = QStringLiteral("kMaxValue");
    static inline const QString kShowNegativeValue = QStringLiteral("kShowNegativeValue");
    static inline const QString kDefValue = QStringLiteral("kDefValue");

    // Characters each text style accepts fewer than.
    static constexpr int kShortTextLimit = 32;
    static constexpr int kLongTextLimit = 76;
    static constexpr int kIntegerLimit = 6;

    struct Edit {
        int start = 0;
        int length = 0;
        QString replacement;
    };

    struct Decision {
        bool accept = false;
        // The text is replaced by this (and the edit refused): style 4 corrects to a bound.
        std::optional<QString> correctedText;
        // The corrected value is committed shortly after.
        bool postsCommit = false;
        // Return or Tab: editing ends.
        bool endsEditing = false;
    };

    // The judgement of one edit of current under style and (for style 4) bounds.
    static Decision shouldChangeTextInRange(int style, const QString& current, const Edit& edit,
                                            const QVariantMap& bounds = {});
    // The candidate check alone (the text as it would be after the edit).
    static Decision isCorrectedString(int style, const QString& candidate, const QString& current,
                                      const QVariantMap& bounds = {});

    // The edit that turned before into after, given where the cursor ended up (the text behind
    // the cursor is taken as unchanged where it can be).
    static Edit editBetween(const QString& before, const QString& after, int cursorAfter);

    // The text's integer value as the platform reads it: leading spaces, an optional sign, then
    // digits up to the first other character; 0 without digits; saturated at the 32-bit range.
    static int intValue(const QString& text);

    // Style 4: the text a typed value shows once accepted (a leading zero dropped, a plus sign
    // under signed display), and the text it is committed as when editing ends.
    static QString acceptedSliderText(const QString& text, const QVariantMap& bounds);
    static QString committedSliderText(const QString& text, const QVariantMap& bounds);
    // The texts the field shows one after the other while it commits text (the last is final):
    // signs and digits kept, an empty text replaced by "kDefValue", the value held to the bounds,
    // and the final form with its sign.
    static QStringList sliderCommitSteps(const QString& text, const QVariantMap& bounds);
    // Style 4: the text with every character other than signs and digits removed.
    static QString signsAndDigits(const QString& text);
};
