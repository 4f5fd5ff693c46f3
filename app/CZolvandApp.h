#pragma once

#include "platform/Application.h"

// Runs the main window as a modal dialog; the program ends when it closes.
class CZolvandApp : public CApplication {
public:
    bool InitInstance() override;
};
