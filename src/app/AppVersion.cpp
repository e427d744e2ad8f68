// Version numbers compared part by part.
#include "app/AppVersion.h"

#include <QStringList>

#include <algorithm>

namespace {

// The number at the start of one part ("12rc1" gives 12); 0 without leading digits.
qulonglong partNumber(const QString& part)
{
    qulonglong number = 0;
    for (const QChar c : part) {
        if (!c.isDigit())
            break;
        number = number * 10 + static_cast<qulonglong>(c.digitValue());
    }
    return number;
}

QStringList parts(const QString& version)
{
    return version.trimmed().split(QLatin1Char('.'));
}

} // namespace

namespace AppVersion {

int compare(const QString& a, const QString& b)
{
    const QStringList left = parts(a);
    const QStringList right = parts(b);
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qulonglong l = i < left.size() ? partNumber(left[i]) : 0;
        const qulonglong r = i < right.size() ? partNumber(right[i]) : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

QString fromStoredValue(const QVariant& value)
{
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace AppVersion
