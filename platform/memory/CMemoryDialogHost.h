#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/DialogHost.h"

// A face without a screen: it runs dialogs in memory, records what they show,
// and lets a test act as the user (select entries, press buttons, answer
// questions) and read back every list and message.
class CMemoryDialogHost : public IDialogHost {
public:
    struct Message {
        std::string caption;
        std::string text;
        MessageBoxButtons buttons;
    };
    struct MenuEntry {
        bool separator;
        int command;
        std::string text;
    };
    using Session = std::function<void(CDialog&)>;

    // IDialogHost. A dialog run while another is open (the about box) is only
    // recorded and answers kIdOk at once.
    int RunModal(CDialog& dialog) override;
    void EndModal(CDialog& dialog, int result) override;
    int ShowMessageBox(CDialog* owner, const std::string& caption, const std::string& text,
                       MessageBoxButtons buttons) override;
    void SetIcon(CDialog& dialog, const CIconResource& icon) override;
    bool HasSystemMenu(CDialog& dialog) override;
    void AppendSystemMenuSeparator(CDialog& dialog) override;
    void AppendSystemMenuItem(CDialog& dialog, int command, const std::string& text) override;

    // What RunModal does between OnInitDialog and its return.
    void SetSession(Session session) { m_session = std::move(session); }
    void SetHasSystemMenu(bool hasSystemMenu) { m_hasSystemMenu = hasSystemMenu; }
    // Called with every message while its box is open, before it is answered.
    void SetMessageObserver(std::function<void(const Message&)> observer) {
        m_messageObserver = std::move(observer);
    }
    // The answer to the next Yes/No question; a question with none queued is
    // answered kIdNo and counted in UnexpectedQuestions().
    void QueueAnswer(int answer) { m_answers.push_back(answer); }

    // Initialises `dialog` as RunModal would and keeps it open for the acts below.
    void Open(CDialog& dialog);
    // Selects the entry and tells the dialog, as a user's pick in a drop-down list does.
    void ChangeSelection(int listId, int index);
    // Selects the entry without telling the dialog, as in a list box.
    void Select(int listId, int index);
    void Press(int id);
    void SysCommand(int command);
    CListControl& List(int listId);
    // The texts and the item data of a list's entries, in list order.
    std::vector<std::string> ListTexts(int listId);
    std::vector<int> ListIds(int listId);

    const std::vector<Message>& Messages() const { return m_messages; }
    std::vector<std::string> MessageTexts() const;
    void ClearMessages() { m_messages.clear(); }
    int UnexpectedQuestions() const { return m_unexpectedQuestions; }
    int QueuedAnswersLeft() const { return static_cast<int>(m_answers.size()); }
    const std::vector<MenuEntry>& SystemMenu() const { return m_systemMenu; }
    // Icon ids in the order they were set; -1 where none was.
    const std::vector<int>& Icons() const { return m_icons; }
    // Template ids of the dialogs opened over the open one.
    const std::vector<int>& NestedDialogs() const { return m_nestedDialogs; }
    bool IsEnded() const { return m_ended; }
    int Result() const { return m_result; }

private:
    CDialog& Current();

    Session m_session;
    std::function<void(const Message&)> m_messageObserver;
    bool m_hasSystemMenu = true;
    std::deque<int> m_answers;
    CDialog* m_current = nullptr;
    bool m_ended = false;
    int m_result = kIdCancel;
    std::vector<Message> m_messages;
    int m_unexpectedQuestions = 0;
    std::vector<MenuEntry> m_systemMenu;
    std::vector<int> m_icons;
    std::vector<int> m_nestedDialogs;
};
