/*
 * Stands in for a user interface: dialogs call it as their host, and a session's acts go back to
 * the open dialog as commands. RunModal opens the dialog, runs the session and returns the result
 * that EndModal stored, while Open alone leaves the dialog current. The acts work on the one
 * current dialog and abort the program when there is none. Messages, icons and menu entries pile
 * up from one run to the next.
 */
#include "platform/memory/CMemoryDialogHost.h"

#include <cstdlib>
#include <iostream>

int CMemoryDialogHost::RunModal(CDialog& dialog) {
    // The outer dialog stays current and keeps its result. A dialog already opened through Open
    // passes this check and is initialised a second time.
    if (m_current != nullptr && m_current != &dialog) {
        m_nestedDialogs.push_back(dialog.Template().id);
        return kIdOk;
    }
    Open(dialog);
    if (m_session) {
        m_session(dialog);
    }
    // A session that returns without ending the dialog counts as a cancel.
    int result = m_ended ? m_result : kIdCancel;
    // The host does not own the dialog, so it keeps no pointer to it past the run.
    m_current = nullptr;
    return result;
}

void CMemoryDialogHost::EndModal(CDialog& dialog, int result) {
    // A nested dialog never becomes current, so a call for it must not end the outer one.
    if (&dialog != m_current) {
        return;
    }
    m_ended = true;
    m_result = result;
}

int CMemoryDialogHost::ShowMessageBox(CDialog*, const std::string& caption, const std::string& text,
                                      MessageBoxButtons buttons) {
    m_messages.push_back(Message{caption, text, buttons});
    if (m_messageObserver) {
        // The observer runs before the queue is looked at, so it can still queue the answer to
        // this very question.
        m_messageObserver(m_messages.back());
    }
    // A box with only an OK button takes nothing from the queue.
    if (buttons != kMessageBoxYesNo) {
        return kIdOk;
    }
    if (m_answers.empty()) {
        ++m_unexpectedQuestions;
        return kIdNo;
    }
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void CMemoryDialogHost::SetIcon(CDialog&, const CIconResource& icon) {
    m_icons.push_back(icon.id);
}

bool CMemoryDialogHost::HasSystemMenu(CDialog&) {
    return m_hasSystemMenu;
}

void CMemoryDialogHost::AppendSystemMenuSeparator(CDialog&) {
    m_systemMenu.push_back(MenuEntry{true, 0, std::string()});
}

void CMemoryDialogHost::AppendSystemMenuItem(CDialog&, int command, const std::string& text) {
    m_systemMenu.push_back(MenuEntry{false, command, text});
}

void CMemoryDialogHost::Open(CDialog& dialog) {
    // All state is set before OnInitDialog, because the dialog may call the host from there; a
    // reset afterwards would wipe out an EndModal made during initialisation.
    m_current = &dialog;
    m_ended = false;
    m_result = kIdCancel;
    dialog.OnInitDialog();
}

void CMemoryDialogHost::ChangeSelection(int listId, int index) {
    // The selection comes first, so that the dialog's handler finds the new entry when it asks the
    // list.
    Select(listId, index);
    Current().OnCommand(listId, kNotifySelectionChange);
}

void CMemoryDialogHost::Select(int listId, int index) {
    List(listId).SetCurSel(index);
}

void CMemoryDialogHost::Press(int id) {
    Current().OnCommand(id, kNotifyClicked);
}

void CMemoryDialogHost::SysCommand(int command) {
    Current().OnSysCommand(command);
}

CListControl& CMemoryDialogHost::List(int listId) {
    CListControl* list = Current().GetListControl(listId);
    // A reference cannot stand for a missing list, so an unknown id stops the program with a
    // message.
    if (list == nullptr) {
        std::cerr << "CMemoryDialogHost: the open dialog has no list " << listId << '\n';
        std::abort();
    }
    return *list;
}

std::vector<std::string> CMemoryDialogHost::ListTexts(int listId) {
    std::vector<std::string> texts;
    for (const CListControl::Entry& entry : List(listId).Entries()) {
        texts.push_back(entry.text);
    }
    return texts;
}

std::vector<int> CMemoryDialogHost::ListIds(int listId) {
    std::vector<int> ids;
    for (const CListControl::Entry& entry : List(listId).Entries()) {
        ids.push_back(entry.data);
    }
    return ids;
}

std::vector<std::string> CMemoryDialogHost::MessageTexts() const {
    std::vector<std::string> texts;
    for (const Message& message : m_messages) {
        texts.push_back(message.text);
    }
    return texts;
}

CDialog& CMemoryDialogHost::Current() {
    if (m_current == nullptr) {
        std::cerr << "CMemoryDialogHost: no dialog is open\n";
        std::abort();
    }
    return *m_current;
}
