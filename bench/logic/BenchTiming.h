#pragma once

#include <functional>
#include <string>
#include <vector>

// Seconds that `work` takes, once.
double SecondsOf(const std::function<void()>& work);
double Median(std::vector<double> values);
// A new empty folder under the system's temporary folder; empty on failure.
std::string MakeTemporaryFolder(const std::string& prefix);
void RemoveFolder(const std::string& folder);
