#pragma once

#include <string>
#include <string_view>

// Looks up one key of a profile (.ini) text held in memory. True with the
// value, blanks and enclosing quotes removed, when `section` holds `key`;
// false when either is missing, and `value` is then left as it was.
//
// Lines end in LF or CR LF; a UTF-8 byte-order mark at the start is skipped.
// Blanks (space, tab) around section names, keys and values are trimmed.
// Lines whose first non-blank byte is ';' are comments. A line starting with
// '[' opens a section named up to the first ']' (or the line's end). Names
// match without regard to ASCII case; other bytes compare as they are. The
// first section of a name is the only one searched, and its first line for
// the key wins. Key lines before the first section belong to none; lines
// without '=' are ignored.
bool FindProfileValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string& value);
