#pragma once
// A process-wide store, kept in the user's settings, of three settings per named processing
// preset ("PP" names): whether it is hidden, its weight (sort position) inside its category and
// its overall weight. Each setter saves at once. Names never set read as shown with weight 0.
#include <QString>
#include <QVariantMap>

#include <optional>

class UserDefaults;

class SortHidePostProcessSupportManager {
public:
    static inline const QString kVisibleKey =
        QStringLiteral("SortHidePPSupportManagerVisibleDictionary");
    static inline const QString kCategoriesWeightKey =
        QStringLiteral("SortHidePPSupportManagerCategoriesWeightDictionary");
    static inline const QString kWeightKey =
        QStringLiteral("SortHidePPSupportManagerWeightDictionary");

    // The one store, on the application's settings.
    static SortHidePostProcessSupportManager& sharedSortHidePostProcessSupportManager();
    // A store on other settings (tests).
    explicit SortHidePostProcessSupportManager(UserDefaults& defaults);

    // The dictionaries, read from the settings on first use. The first holds each name's hidden
    // flag (its name says "visible", its values are what setHidden stored).
    QVariantMap& ppVisibleDictionary();
    QVariantMap& ppCategoriesWeightDictionary();
    QVariantMap& ppWeightDictionary();

    bool isHiddenForPPName(const QString& name);
    void setHidden(bool hidden, const QString& name);
    quint64 weightInCategoryForPPName(const QString& name);
    void setWeightInCategory(quint64 weight, const QString& name);
    quint64 weightForPPName(const QString& name);
    void setWeight(quint64 weight, const QString& name);

    // Writes the three dictionaries (those not read yet are read first, so nothing stored is
    // lost) and flushes the settings.
    void save();
    // Forgets the three dictionaries and removes them from the settings.
    void resetToDefaults();

private:
    QVariantMap& lazilyRead(std::optional<QVariantMap>& dictionary, const QString& key);

    UserDefaults& defaults_;
    std::optional<QVariantMap> visible_;
    std::optional<QVariantMap> categoriesWeight_;
    std::optional<QVariantMap> weight_;
};
