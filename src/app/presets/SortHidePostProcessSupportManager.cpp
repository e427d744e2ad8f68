// The preset sort-and-hide store on the user's settings.
#include "app/presets/SortHidePostProcessSupportManager.h"

#include "platform/foundation/UserDefaults.h"

SortHidePostProcessSupportManager&
SortHidePostProcessSupportManager::sharedSortHidePostProcessSupportManager()
{
    // Every caller gets this one object, so all of them share the same cached dictionaries.
    static SortHidePostProcessSupportManager shared(UserDefaults::standard());
    return shared;
}

SortHidePostProcessSupportManager::SortHidePostProcessSupportManager(UserDefaults& defaults)
    : defaults_(defaults)
{
}

QVariantMap& SortHidePostProcessSupportManager::lazilyRead(std::optional<QVariantMap>& dictionary,
                                                           const QString& key)
{
    // The settings are read once per dictionary; later edits go to the cached map and reach the
    // settings only when save writes them.
    if (!dictionary)
        dictionary = defaults_.dictionary(key);
    return *dictionary;
}

QVariantMap& SortHidePostProcessSupportManager::ppVisibleDictionary()
{
    return lazilyRead(visible_, kVisibleKey);
}

QVariantMap& SortHidePostProcessSupportManager::ppCategoriesWeightDictionary()
{
    return lazilyRead(categoriesWeight_, kCategoriesWeightKey);
}

QVariantMap& SortHidePostProcessSupportManager::ppWeightDictionary()
{
    return lazilyRead(weight_, kWeightKey);
}

bool SortHidePostProcessSupportManager::isHiddenForPPName(const QString& name)
{
    // The stored value is the hidden flag itself, so true means hidden and a name never set reads
    // as shown.
    return ppVisibleDictionary().value(name, false).toBool();
}

void SortHidePostProcessSupportManager::setHidden(bool hidden, const QString& name)
{
    ppVisibleDictionary().insert(name, hidden);
    save();
}

quint64 SortHidePostProcessSupportManager::weightInCategoryForPPName(const QString& name)
{
    return ppCategoriesWeightDictionary().value(name, 0).toULongLong();
}

void SortHidePostProcessSupportManager::setWeightInCategory(quint64 weight, const QString& name)
{
    // fromValue keeps the quint64 type in the variant, and toULongLong reads it back; an absent
    // name reads 0.
    ppCategoriesWeightDictionary().insert(name, QVariant::fromValue(weight));
    save();
}

quint64 SortHidePostProcessSupportManager::weightForPPName(const QString& name)
{
    return ppWeightDictionary().value(name, 0).toULongLong();
}

void SortHidePostProcessSupportManager::setWeight(quint64 weight, const QString& name)
{
    ppWeightDictionary().insert(name, QVariant::fromValue(weight));
    save();
}

void SortHidePostProcessSupportManager::save()
{
    // Going through the accessors loads any dictionary not read yet, so a setter's save writes all
    // three keys without losing what was stored.
    defaults_.setObject(kVisibleKey, ppVisibleDictionary());
    defaults_.setObject(kCategoriesWeightKey, ppCategoriesWeightDictionary());
    defaults_.setObject(kWeightKey, ppWeightDictionary());
    defaults_.synchronize();
}

void SortHidePostProcessSupportManager::resetToDefaults()
{
    // Emptying the caches makes the next access read the settings again, which after the removals
    // below no longer hold these keys.
    visible_.reset();
    categoriesWeight_.reset();
    weight_.reset();
    defaults_.removeObject(kVisibleKey);
    defaults_.removeObject(kCategoriesWeightKey);
    defaults_.removeObject(kWeightKey);
    defaults_.synchronize();
}
