/*
 * Reports a successful start, without which wxWidgets would give up its initialisation.
 */
#include "platform/wx/CWxApplication.h"

bool CWxApplication::OnInit() {
    return true;
}
