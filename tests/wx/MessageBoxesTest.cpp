#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <wx/button.h>
#include <wx/generic/msgdlgg.h>
#include <wx/statbmp.h>
#include <wx/uiaction.h>

#include "platform/ProgramPath.h"
#include "platform/wx/CWxDialogWindow.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Messages.h"
#include "tests/wx/CStepTimer.h"
#include "tests/wx/WindowTest.h"
#include "tools/demoshop/DemoShop.h"

namespace {

struct SeenBox {
    wxString title;
    wxString message;
    std::vector<wxString> buttons;
    bool hasIcon = false;
    bool busyCursor = false;
};

wxGenericMessageDialog* ActiveMessageBox() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
        if (box != nullptr && box->IsShownOnScreen() && box->IsActive()) {
            return box;
        }
    }
    return nullptr;
}

void Describe(wxWindow* window, SeenBox& seen, wxButton*& button, const wxString& label) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<wxButton*>(child)) {
            seen.buttons.push_back(found->GetLabel());
            if (found->GetLabel() == label) {
                button = found;
            }
        }
        if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child)) {
            seen.hasIcon = seen.hasIcon || bitmap->GetBitmap().IsOk();
        }
        Describe(child, seen, button, label);
    }
}

}  // namespace

class MessageBoxesTest : public WindowTest {
protected:
    // A step that waits for a message box, notes what it shows, and presses
    // the button of that label with the mouse.
    CStepTimer::Step Answer(const wxString& label) {
        return [this, label] {
            wxGenericMessageDialog* box = ActiveMessageBox();
            if (box == nullptr) {
                return false;
            }
            SeenBox seen;
            seen.title = box->GetTitle();
            seen.message = box->GetMessage();
            seen.busyCursor = wxIsBusy();
            wxButton* button = nullptr;
            Describe(box, seen, button, label);
            m_seen.push_back(seen);
            if (button == nullptr) {
                box->EndModal(wxID_CANCEL);
                return true;
            }
            wxRect rect = button->GetScreenRect();
            m_simulator.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
            m_simulator.MouseClick();
            return true;
        };
    }
    static CStepTimer::Step Gone() {
        return [] { return ActiveMessageBox() == nullptr; };
    }

    std::vector<SeenBox> m_seen;
    wxUIActionSimulator m_simulator;
};

TEST_F(MessageBoxesTest, AreWarningsWithRussianButtonsUnderTheProgramsName) {
    CShopDatabaseBuilder shop = DemoShop();
    shop.SetSetting("DATABASE ID", "1").SetSetting("SYNCRO FOLDER", "C:\\Sync");
    WriteShop(shop);
    const std::string before = ReadFileBytes(DatabasePath());
    UseRealMessageBoxes();
    CStepTimer steps;
    steps.Add(Answer(W("Нет")));
    steps.Add(Gone());
    steps.Add(Answer(W("ОК")));
    steps.Add(Gone());
    RunMainWindow([&](CWindowDriver& driver) {
        driver.ClickListRow(IDC_GOODS_LIST, 0);
        driver.Click(IDC_MOVE_TO_CHOSEN);
        ASSERT_TRUE(WaitForCount(IDC_CHOSEN_LIST, 1));
        steps.Begin();
        driver.Click(kIdOk);
        EXPECT_TRUE(CWindowDriver::WaitUntil([&] { return steps.IsDone(); }, 15000));
        EXPECT_EQ(List(IDC_CHOSEN_LIST).GetCount(), 1);
    });
    steps.Stop();
    ASSERT_EQ(m_seen.size(), 2u);
    const wxString programName = W(GetApplicationName());
    EXPECT_EQ(m_seen[0].title, programName);
    EXPECT_TRUE(m_seen[0].message.StartsWith(W(kSyncQuestion).BeforeFirst('\r')));
    EXPECT_EQ(m_seen[0].message.Find(wxUniChar('\r')), wxNOT_FOUND);
    // In the order of the toolkit's own dialogs: GTK puts Yes last.
    EXPECT_THAT(m_seen[0].buttons, ::testing::UnorderedElementsAre(W("Да"), W("Нет")));
    EXPECT_EQ(m_seen[1].title, programName);
    EXPECT_EQ(m_seen[1].message, W(kAborted));
    EXPECT_EQ(m_seen[1].buttons, (std::vector<wxString>{W("ОК")}));
    for (const SeenBox& seen : m_seen) {
        EXPECT_TRUE(seen.hasIcon);
        EXPECT_FALSE(seen.busyCursor);
    }
    m_dialog.reset();
    EXPECT_TRUE(ReadFileBytes(DatabasePath()) == before);
}

// The face itself: a box the test did not expect, a box with other text, and
// an expected box that never came each fail the test; an expected box gets
// the answer the test gave.
using MessageBoxesExpectedTest = WindowTest;

TEST_F(MessageBoxesExpectedTest, OneGetsTheAnswerTheTestGave) {
    ExpectBox(kSyncQuestion, kIdNo);
    ExpectBoxStartingWith(kConnectionFailed);
    EXPECT_EQ(m_host.ShowMessageBox(nullptr, "Zolvand", kSyncQuestion, kMessageBoxYesNo), kIdNo);
    EXPECT_EQ(m_host.ShowMessageBox(nullptr, "Zolvand", std::string(kConnectionFailed) + "refused",
                                    kMessageBoxOk),
              kIdOk);
}

TEST_F(MessageBoxesExpectedTest, AnUnexpectedOneFailsTheTestAndAQuestionIsAnsweredNo) {
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(
        answer = m_host.ShowMessageBox(nullptr, "Zolvand", kSyncQuestion, kMessageBoxYesNo),
        "a message box the test did not expect");
    EXPECT_EQ(answer, kIdNo);
}

TEST_F(MessageBoxesExpectedTest, OneWithOtherTextFailsTheTest) {
    struct Case {
        bool wholeText;
        std::string shown;
    };
    for (const Case& box : {Case{true, std::string(kConverted) + "!"},
                            Case{false, std::string("x") + kConnectionFailed}}) {
        SCOPED_TRACE(Readable(box.shown));
        if (box.wholeText) {
            ExpectBox(kConverted);
        } else {
            ExpectBoxStartingWith(kConnectionFailed);
        }
        EXPECT_NONFATAL_FAILURE(m_host.ShowMessageBox(nullptr, "Zolvand", box.shown, kMessageBoxOk),
                                "where the test expected");
    }
}

TEST_F(MessageBoxesExpectedTest, OneThatNeverCameFailsTheTest) {
    ExpectBox(kConverted);
    EXPECT_NONFATAL_FAILURE(CheckExpectedBoxesCame(), "an expected message box never came");
}
