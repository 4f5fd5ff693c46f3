// Answers what the platform layer says, for the tests that compare the Linux
// bodies with the Windows bodies run under Wine. The same source is built for
// both; every text goes in and out as hex, so no code page or line end of the
// console can change a byte.
//
//   probe profile CASES   CASES holds one case a line: hex path, hex section,
//                         hex key, hex default, buffer size, separated by tabs.
//                         Prints one line a case: the reader's value in hex;
//                         on Windows a tab and GetPrivateProfileStringA's own
//                         answer follow.
//   probe path            the module path, the application name and the
//                         program folder, one hex line each.
//   probe exists HEX...   one line a name: 1 when the named object exists.
//   probe hold HEX        makes the named object, prints "held", keeps it
//                         until its standard input ends.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramFolder.h"
#include "platform/NamedObject.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramPath.h"
#include "tests/windows/HexText.h"

#ifdef _WIN32
#include <windows.h>
#undef GetModuleFileName
#else
#include <fcntl.h>
#include <semaphore.h>
#endif

namespace {

std::vector<std::string> SplitAtTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) {
        fields.push_back(field);
    }
    if (!line.empty() && line.back() == '\t') {
        fields.emplace_back();
    }
    return fields;
}

struct ProfileCase {
    std::string path;
    std::string section;
    std::string key;
    std::string defaultValue;
    std::size_t bufferSize = 0;
};

bool ParseProfileCase(const std::string& line, ProfileCase& profileCase) {
    std::vector<std::string> fields = SplitAtTabs(line);
    return fields.size() == 5 && FromHex(fields[0], profileCase.path) &&
           FromHex(fields[1], profileCase.section) && FromHex(fields[2], profileCase.key) &&
           FromHex(fields[3], profileCase.defaultValue) &&
           (profileCase.bufferSize = std::strtoul(fields[4].c_str(), nullptr, 10), true);
}

#ifdef _WIN32
// The platform's own reader, called directly, as the reference the tests
// compare every body with.
std::string ReadWithTheSystem(const ProfileCase& c) {
    std::vector<char> buffer(c.bufferSize + 1, '\0');
    DWORD length =
        ::GetPrivateProfileStringA(c.section.c_str(), c.key.c_str(), c.defaultValue.c_str(),
                                   buffer.data(), static_cast<DWORD>(c.bufferSize), c.path.c_str());
    return std::string(buffer.data(), length);
}
#endif

int AnswerProfileCases(const char* casesPath) {
    std::ifstream cases(casesPath, std::ios::binary);
    if (!cases) {
        std::fprintf(stderr, "cannot read %s\n", casesPath);
        return 2;
    }
    std::string line;
    while (std::getline(cases, line)) {
        ProfileCase c;
        if (!ParseProfileCase(line, c)) {
            std::fprintf(stderr, "bad case line: %s\n", line.c_str());
            return 2;
        }
        std::string answer =
            ToHex(ReadProfileString(c.section, c.key, c.defaultValue, c.bufferSize, c.path));
#ifdef _WIN32
        answer += "\t" + ToHex(ReadWithTheSystem(c));
#endif
        std::printf("%s\n", answer.c_str());
    }
    return 0;
}

int AnswerProgramPath() {
    std::printf("%s\n%s\n%s\n", ToHex(GetModuleFileName()).c_str(),
                ToHex(GetApplicationName()).c_str(), ToHex(GetProgramFolder()).c_str());
    return 0;
}

int AnswerObjectsExist(int count, char** hexNames) {
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (!FromHex(hexNames[i], name)) {
            std::fprintf(stderr, "bad name: %s\n", hexNames[i]);
            return 2;
        }
        std::printf("%d\n", NamedObjectExists(name) ? 1 : 0);
    }
    return 0;
}

// The shop program's side: it makes the object and holds it while it runs.
#ifdef _WIN32
bool MakeNamedObject(const std::string& name) {
    return ::CreateMutexA(nullptr, TRUE, name.c_str()) != nullptr;
}
void DropNamedObject(const std::string&) {
    // The system removes the mutex with its last handle, at the process's end.
}
#else
bool MakeNamedObject(const std::string& name) {
    sem_t* semaphore = ::sem_open(("/" + name).c_str(), O_CREAT | O_EXCL, 0600, 0);
    if (semaphore == SEM_FAILED) {
        return false;
    }
    ::sem_close(semaphore);
    return true;
}
void DropNamedObject(const std::string& name) {
    ::sem_unlink(("/" + name).c_str());
}
#endif

int HoldNamedObject(const char* hexName) {
    std::string name;
    if (!FromHex(hexName, name)) {
        std::fprintf(stderr, "bad name: %s\n", hexName);
        return 2;
    }
    if (!MakeNamedObject(name)) {
        std::fprintf(stderr, "cannot make the named object\n");
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    DropNamedObject(name);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "profile" && argc == 3) {
        return AnswerProfileCases(argv[2]);
    }
    if (mode == "path" && argc == 2) {
        return AnswerProgramPath();
    }
    if (mode == "exists") {
        return AnswerObjectsExist(argc - 2, argv + 2);
    }
    if (mode == "hold" && argc == 3) {
        return HoldNamedObject(argv[2]);
    }
    std::fprintf(stderr, "usage: probe profile CASES | path | exists HEX... | hold HEX\n");
    return 2;
}
