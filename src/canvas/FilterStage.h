#pragma once
// One stage of a display chain: a filter by name with its inputs. The chain is described as a
// list of stages first and applied to an image afterwards, so its order can be checked alone.
#include <QString>
#include <QVariantMap>
#include <QVector4D>

#include <optional>
#include <vector>

struct FilterStage {
    QString filterName;
    QVariantMap inputs;
    // When set, an infinite image of this colour goes in as "inputBackgroundImage".
    std::optional<QVector4D> backgroundColor; // red, green, blue, alpha

    bool operator==(const FilterStage&) const = default;
};

using FilterStages = std::vector<FilterStage>;
