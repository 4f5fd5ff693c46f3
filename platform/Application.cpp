/*
 * Keeps one process-wide pointer to the application object constructed last.
 */
#include "platform/Application.h"

namespace {
CApplication* g_instance = nullptr;
}

CApplication::CApplication() {
    g_instance = this;
}

CApplication::~CApplication() {
    // An object already replaced by a later one leaves the pointer alone.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

CApplication* CApplication::Instance() {
    return g_instance;
}
