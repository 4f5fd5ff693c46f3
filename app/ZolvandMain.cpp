/*
 * Constructs the global application object before main, which passes the command line to
 * RunApplication.
 */
#include "app/CZolvandApp.h"

CZolvandApp theApp;

int main(int argc, char** argv) {
    return RunApplication(argc, argv);
}
