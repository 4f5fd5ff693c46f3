/*
 * Counts the nested busy-cursor levels while ending them, then begins exactly as many again.
 */
#include "platform/wx/CWxBusyCursorPause.h"

#include <wx/utils.h>

CWxBusyCursorPause::CWxBusyCursorPause() {
    while (wxIsBusy()) {
        wxEndBusyCursor();
        ++m_levels;
    }
}

CWxBusyCursorPause::~CWxBusyCursorPause() {
    for (int i = 0; i < m_levels; ++i) {
        wxBeginBusyCursor();
    }
}
