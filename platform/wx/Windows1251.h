#pragma once

#include <string>

#include <wx/string.h>

// The one conversion between the program's Windows-1251 texts and the screen.
// Every byte maps to a character: no text is ever dropped whole.
wxString Windows1251ToWx(const std::string& text);
// The same, with each CR LF pair shown as one line break.
wxString Windows1251ToScreenText(const std::string& text);
// The same for one row of a list: a line feed, carriage return or tab shows
// as a blank, so a row never grows into the rows below it; a text longer
// than any row can show is cut to what one can.
wxString Windows1251ToRowText(const std::string& text);
