// Short vectors of filter inputs.
#include "platform/ci/Vector.h"

#include <stdexcept>

namespace ci {

Vector::Vector(std::initializer_list<double> values)
{
    // More than four values throws before anything is stored; with fewer, the rest stay 0 and
    // count_ equals the number given.
    if (values.size() > kMaximumCount)
        throw std::invalid_argument("ci::Vector holds at most four components");
    for (double v : values)
        values_[count_++] = v;
}

double Vector::at(int index) const
{
    // Any index out of range, negative ones included, gives 0.
    return index >= 0 && index < count_ ? values_[index] : 0.0;
}

} // namespace ci
