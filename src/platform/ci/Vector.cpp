// Short vectors of filter inputs.
#include "platform/ci/Vector.h"

#include <stdexcept>

namespace ci {

Vector::Vector(std::initializer_list<double> values)
{
    if (values.size() > maximumCount)
        throw std::invalid_argument("ci::Vector holds at most four components");
    for (double v : values)
        m_values[m_count++] = v;
}

double Vector::at(int index) const
{
    return index >= 0 && index < m_count ? m_values[index] : 0.0;
}

} // namespace ci
