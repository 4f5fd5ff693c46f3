#pragma once

#include <string>

// Adds `text` to the file at `path` as a new line: an existing file gets CR LF
// and then the text at its end, a missing file is created holding only the
// text. The bytes are written as they are, without a terminating zero.
bool AppendTextToFile(const std::string& path, const std::string& text);
