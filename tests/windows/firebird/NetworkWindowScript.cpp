// The tool's main window, built for Windows, on the in-memory face: it starts
// in this program's own folder (shop.ini there decides the backend), then
// acts out its arguments in order as a user would, and prints what the
// window shows, one line each, in Windows-1251:
//   message TEXT        a message box (printed when it opens)
//   question TEXT       a Yes/No question
//   groups ID=TEXT|...  the group list    (argument "groups")
//   goods ID ...        the goods list    (argument "goods")
//   chosen ID ...       the chosen list   (argument "chosen")
// Other arguments: "group=ID" picks the group with that id, "choose=ID" moves
// that good to the chosen list, "yes" and "no" answer the next question,
// "convert" presses the convert button.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CZolvandDlg.h"
#include "app/ProgramFolder.h"
#include "app/Resources.h"
#include "platform/memory/CMemoryDialogHost.h"

namespace {

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string JoinedIds(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) {
        text += " " + std::to_string(id);
    }
    return text;
}

std::string GroupEntries(CMemoryDialogHost& host) {
    const std::vector<int> ids = host.ListIds(IDC_GROUP_LIST);
    const std::vector<std::string> texts = host.ListTexts(IDC_GROUP_LIST);
    std::string line = "groups";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        line += (i == 0 ? " " : "|") + std::to_string(ids[i]) + "=" + texts[i];
    }
    return line;
}

int IndexOfId(CMemoryDialogHost& host, int listId, int id) {
    const std::vector<int> ids = host.ListIds(listId);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// False for an argument the script does not know, or an id not in its list.
bool Act(CMemoryDialogHost& host, const std::string& argument) {
    if (argument == "groups") {
        PrintLine(GroupEntries(host));
    } else if (argument == "goods") {
        PrintLine("goods" + JoinedIds(host.ListIds(IDC_GOODS_LIST)));
    } else if (argument == "chosen") {
        PrintLine("chosen" + JoinedIds(host.ListIds(IDC_CHOSEN_LIST)));
    } else if (argument == "yes" || argument == "no") {
        host.QueueAnswer(argument == "yes" ? kIdYes : kIdNo);
    } else if (argument == "convert") {
        host.Press(kIdOk);
    } else if (StartsWith(argument, "group=")) {
        const int index = IndexOfId(host, IDC_GROUP_LIST, std::atoi(argument.c_str() + 6));
        if (index < 0) {
            return false;
        }
        host.ChangeSelection(IDC_GROUP_LIST, index);
    } else if (StartsWith(argument, "choose=")) {
        const int index = IndexOfId(host, IDC_GOODS_LIST, std::atoi(argument.c_str() + 7));
        if (index < 0) {
            return false;
        }
        host.Select(IDC_GOODS_LIST, index);
        host.Press(IDC_MOVE_TO_CHOSEN);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Line ends stay "\n", as the Linux side reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    CMemoryDialogHost host;
    host.SetMessageObserver([](const CMemoryDialogHost::Message& message) {
        PrintLine((message.buttons == kMessageBoxYesNo ? "question " : "message ") + message.text);
    });
    CZolvandDlg window(host, GetProgramFolder());
    host.Open(window);
    for (int i = 1; i < argc; ++i) {
        if (!Act(host, argv[i])) {
            PrintLine(std::string("cannot act out ") + argv[i]);
            return 2;
        }
    }
    return host.UnexpectedQuestions() == 0 ? 0 : 3;
}
