#pragma once

#include <functional>
#include <vector>

// Seconds that `work` takes, once.
double SecondsOf(const std::function<void()>& work);
double Median(std::vector<double> values);
// The median of numerators[i] / denominators[i]: each pair was measured one
// right after the other, so that a change in the machine's speed between the
// pairs does not enter the figure.
double MedianRatio(const std::vector<double>& numerators, const std::vector<double>& denominators);
