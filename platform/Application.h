#pragma once

class IDialogHost;

// The one application object of the process, constructed before start-up.
// The face's entry point hands it the host and calls InitInstance, whose
// false result ends the program.
class CApplication {
public:
    CApplication();
    virtual ~CApplication();

    virtual bool InitInstance() = 0;

    static CApplication* Instance();
    void SetHost(IDialogHost* host) { m_host = host; }
    IDialogHost& Host() { return *m_host; }

private:
    IDialogHost* m_host = nullptr;
};

// The entry point of whichever face is linked: creates its host, runs the
// application object, and returns the process exit code.
int RunApplication(int argc, char** argv);
