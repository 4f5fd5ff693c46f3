#pragma once

// Lifts the busy cursor for as long as it lives, and puts it back after:
// a message box or a nested dialog waits for the user, so it must not look
// busy while the handler that opened it is still running.
class CWxBusyCursorPause {
public:
    CWxBusyCursorPause();
    ~CWxBusyCursorPause();
    CWxBusyCursorPause(const CWxBusyCursorPause&) = delete;
    CWxBusyCursorPause& operator=(const CWxBusyCursorPause&) = delete;

private:
    int m_levels = 0;
};
