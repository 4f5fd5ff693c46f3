#pragma once

#include <cstddef>
#include <string>

// The one conversion between the program's Windows-1251 texts and the
// screen's UTF-16, whatever the system's ANSI code page.
std::wstring Windows1251ToWide(const std::string& text);
// One row of a list: at most `longest` bytes of `text`, every control
// character (a line feed among them) drawn as a blank.
std::wstring RowText(const std::string& text, std::size_t longest);
// Every line end as CR LF, which is what an edit control breaks lines at.
std::wstring WithWindowsLineEnds(const std::wstring& text);
