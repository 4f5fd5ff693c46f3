#pragma once

#include <string>

// The attachment's parameter buffer: version 1, the user name cluster and the
// password cluster. Fails, replacing `error`, when the two do not fit the
// 256-byte buffer.
bool BuildDatabaseParameterBuffer(const std::string& user, const std::string& password,
                                  std::string& buffer, std::string& error);
