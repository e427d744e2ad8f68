// The preset sort-and-hide store: defaults, values kept across runs, and reset.
#include "app/presets/SortHidePostProcessSupportManager.h"

#include "platform/foundation/UserDefaults.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

using Store = SortHidePostProcessSupportManager;

// A fresh settings file stores nothing, so an unknown name is visible and both weight lookups give
// zero.
TEST(SortHidePostProcessSupportManager, UnsetNamesAreShownWithWeightZero)
{
    testsupport::ScratchDir dir;
    UserDefaults defaults(QString::fromStdString(dir.file("settings.ini").string()));
    Store store(defaults);
    EXPECT_FALSE(store.isHiddenForPPName("Sepia"));
    EXPECT_EQ(store.weightInCategoryForPPName("Sepia"), 0u);
    EXPECT_EQ(store.weightForPPName("Sepia"), 0u);
}

TEST(SortHidePostProcessSupportManager, ValuesSetInOneRunAreReadInTheNext)
{
    testsupport::ScratchDir dir;
    const QString path = QString::fromStdString(dir.file("settings.ini").string());
    {
        UserDefaults defaults(path);
        Store store(defaults);
        store.setHidden(true, "Sepia");
        store.setHidden(false, "Vivid");
        store.setWeightInCategory(3, "Sepia");
        // A weight larger than a 32-bit signed integer can hold, to show weights keep their full
        // value.
        store.setWeight(4000000000ull, "Vivid");
    }
    UserDefaults defaults(path);
    Store store(defaults);
    EXPECT_TRUE(store.isHiddenForPPName("Sepia"));
    EXPECT_FALSE(store.isHiddenForPPName("Vivid"));
    EXPECT_EQ(store.weightInCategoryForPPName("Sepia"), 3u);
    EXPECT_EQ(store.weightForPPName("Vivid"), 4000000000ull);
    // Sepia got only a category weight, so its plain weight is still zero: the two weights are
    // kept apart.
    EXPECT_EQ(store.weightForPPName("Sepia"), 0u);
}

TEST(SortHidePostProcessSupportManager, SavingOneDictionaryKeepsTheOthersStored)
{
    testsupport::ScratchDir dir;
    const QString path = QString::fromStdString(dir.file("settings.ini").string());
    {
        UserDefaults defaults(path);
        // Three runs: the first stores a weight, the second stores only a hidden flag, the third
        // checks the weight survived.
        Store(defaults).setWeight(7, "Mono");
    }
    {
        UserDefaults defaults(path);
        Store(defaults).setHidden(true, "Mono"); // the weights were never read in this run
    }
    UserDefaults defaults(path);
    EXPECT_EQ(Store(defaults).weightForPPName("Mono"), 7u);
}

TEST(SortHidePostProcessSupportManager, ResetRemovesTheThreeKeys)
{
    testsupport::ScratchDir dir;
    UserDefaults defaults(QString::fromStdString(dir.file("settings.ini").string()));
    Store store(defaults);
    store.setHidden(true, "Sepia");
    store.setWeight(2, "Sepia");
    // Reset must remove all three stored keys and also bring the store's own answers back to the
    // defaults.
    store.resetToDefaults();
    for (const QString& key : {Store::kVisibleKey, Store::kCategoriesWeightKey, Store::kWeightKey})
        EXPECT_FALSE(defaults.hasStoredValue(key)) << key.toStdString();
    EXPECT_FALSE(store.isHiddenForPPName("Sepia"));
    EXPECT_EQ(store.weightForPPName("Sepia"), 0u);
}

} // namespace
