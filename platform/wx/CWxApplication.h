#pragma once

#include <wx/app.h>

// The toolkit's application object. It runs no loop of its own: the
// program's only loop is the modal run of its window.
class CWxApplication : public wxApp {
public:
    bool OnInit() override;
};
