#pragma once

#include <functional>
#include <vector>

// Seconds that `work` takes, once.
double SecondsOf(const std::function<void()>& work);
double Median(std::vector<double> values);
