#pragma once

#include <string>

// Stands for a running shop program Кельвора-Магазин while it lives: the
// named object whose existence the tool takes as that sign (on this platform
// the POSIX named semaphore "/Local\{08D810C7-0AA9-402f-A776-E898EB940470}").
// The object is machine-wide; tests that make it must not run in parallel.
class CShopProgramMarker {
public:
    CShopProgramMarker();
    ~CShopProgramMarker();
    CShopProgramMarker(const CShopProgramMarker&) = delete;
    CShopProgramMarker& operator=(const CShopProgramMarker&) = delete;

    // False, with the system's reason in Error(), when it could not be made.
    bool IsCreated() const { return m_created; }
    const std::string& Error() const { return m_error; }

private:
    bool m_created = false;
    std::string m_error;
};
