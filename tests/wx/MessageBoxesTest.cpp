#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/time.h>
#include <wx/uiaction.h>

#include "platform/ProgramPath.h"
#include "platform/wx/CWxDialogWindow.h"
#include "platform/wx/CWxMessageBox.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Messages.h"
#include "tests/wx/CStepTimer.h"
#include "tests/wx/WindowTest.h"
#include "tools/demoshop/DemoShop.h"

namespace {

// A copy of what a box showed just before it was answered, since the box itself is gone when the
// test compares. Both rectangles are in screen coordinates, so their centres can be set against
// each other.
struct SeenBox {
    wxString title;
    wxString message;
    std::vector<wxString> buttons;
    bool hasIcon = false;
    bool busyCursor = false;
    wxRect box;
    wxRect parent;
};

// Looks for a box that is both on screen and active, because simulated keys go to whatever has the
// focus, not to a given window. Returns null before a box comes up and between two boxes.
CWxMessageBox* ActiveMessageBox() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* box = dynamic_cast<CWxMessageBox*>(window);
        if (box != nullptr && box->IsShownOnScreen() && box->IsActive()) {
            return box;
        }
    }
    return nullptr;
}

// Walks the children depth first, as buttons and the icon may sit inside nested panels. Results
// add up in `seen`; `button` keeps the caller's value when no label matches exactly, so it must be
// set to null beforehand.
void Describe(wxWindow* window, SeenBox& seen, wxButton*& button, const wxString& label) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<wxButton*>(child)) {
            seen.buttons.push_back(found->GetLabel());
            if (found->GetLabel() == label) {
                button = found;
            }
        }
        if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child)) {
            // An empty bitmap control does not count as an icon, and one valid bitmap is enough.
            seen.hasIcon = seen.hasIcon || bitmap->GetBitmap().IsOk();
        }
        Describe(child, seen, button, label);
    }
}

}  // namespace

class MessageBoxesTest : public WindowTest {
protected:
    // A step that waits for a message box, acts on it once, and is done when
    // that box has gone: the next box may follow at once, so a moment with no
    // box showing is no sign. A box still open seconds later is closed here,
    // with a failure, so that a box deaf to its input cannot hang the test.
    static CStepTimer::Step OnBox(std::function<void(CWxMessageBox&)> act) {
        // The step is called again and again, so what it remembers lives outside the call. The
        // shared pointer keeps it alive after OnBox returns, gives copies of the step the same
        // state, and lets the lambda change it without being mutable.
        struct State {
            bool acted = false;
            wxString text;
            int ticks = 0;
        };
        auto state = std::make_shared<State>();
        return [act, state] {
            CWxMessageBox* box = ActiveMessageBox();
            if (!state->acted) {
                if (box != nullptr) {
                    // Set before `act` runs, so that the box is not acted on twice if `act` lets
                    // the event loop call this step again. The text is saved first as well, since
                    // `act` may close the box.
                    state->acted = true;
                    state->text = box->GetText();
                    act(*box);
                }
                return false;
            }
            // Boxes are told apart by their text: another text means that the next box has already
            // come and this step is done. Two boxes in a row therefore need different texts.
            bool stillOpen = box != nullptr && box->GetText() == state->text;
            // Ticks count from the first call after `act`, and just while the same box is open;
            // the 61st closes it.
            if (stillOpen && ++state->ticks > 60) {
                ADD_FAILURE() << "the box stayed open";
                box->EndModal(wxID_CANCEL);
            }
            return !stillOpen;
        };
    }
    // Notes what the box shows and presses the button of that label with the
    // mouse.
    CStepTimer::Step Answer(const wxString& label) {
        return OnBox([this, label](CWxMessageBox& box) {
            SeenBox seen;
            seen.title = box.GetTitle();
            seen.message = box.GetText();
            seen.busyCursor = wxIsBusy();
            seen.box = box.GetScreenRect();
            seen.parent = box.GetParent()->GetScreenRect();
            wxButton* button = nullptr;
            Describe(&box, seen, button, label);
            // Stored before the press, so the test can still compare the box when the wanted
            // button is not there.
            m_seen.push_back(seen);
            if (button == nullptr) {
                // Without the button nothing would end the modal box, so it is closed here and the
                // main window can go on.
                box.EndModal(wxID_CANCEL);
                return;
            }
            wxRect rect = button->GetScreenRect();
            m_simulator.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
            m_simulator.MouseClick();
        });
    }
    // Char sends the key to the focused window, so `box` has to be the active one, as it is when
    // OnBox passes it in.
    void PressOn(CWxMessageBox& box, int key) {
        wxRect rect = box.GetScreenRect();
        m_simulator.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, 10));
        m_simulator.Char(key);
    }

    // Chooses the first good and presses "Превратить" with `steps` answering
    // the boxes; false when the steps did not all run within `timeoutMs`.
    // `pressing` runs just before the press.
    bool ConvertFirstGood(
        CWindowDriver& driver, CStepTimer& steps, int timeoutMs,
        const std::function<void()>& pressing = [] {}) {
        driver.ClickListRow(IDC_GOODS_LIST, 0);
        driver.Click(IDC_MOVE_TO_CHOSEN);
        if (!WaitForCount(IDC_CHOSEN_LIST, 1)) {
            ADD_FAILURE() << "the good did not reach the chosen list";
            return false;
        }
        // The steps must be running before the press: the box it opens is modal, and they are what
        // answers it.
        steps.Begin();
        pressing();
        driver.Click(kIdOk);
        return CWindowDriver::WaitUntil([&] { return steps.IsDone(); }, timeoutMs);
    }

    // One entry for each box met by an Answer step, in order. Steps made straight from OnBox add
    // nothing here.
    std::vector<SeenBox> m_seen;
    wxUIActionSimulator m_simulator;
};

TEST_F(MessageBoxesTest, AreWarningsWithRussianButtonsUnderTheProgramsName) {
    CShopDatabaseBuilder shop = DemoShop();
    // With these two settings the program asks the synchronisation question before converting; the
    // plain demo shop converts without asking.
    shop.SetSetting("DATABASE ID", "1").SetSetting("SYNCRO FOLDER", "C:\\Sync");
    WriteShop(shop);
    // Read before the program opens the file, for comparison at the end: a refused conversion must
    // not change a single byte.
    const std::string before = ReadFileBytes(DatabasePath());
    UseRealMessageBoxes();
    CStepTimer steps;
    steps.Add(Answer(W("Нет")));
    steps.Add(Answer(W("ОК")));
    RunMainWindow([&](CWindowDriver& driver) {
        EXPECT_TRUE(ConvertFirstGood(driver, steps, 15000));
        // Answering "Нет" leaves the good in the chosen list.
        EXPECT_EQ(List(IDC_CHOSEN_LIST).GetCount(), 1);
    });
    steps.Stop();
    ASSERT_EQ(m_seen.size(), 2u);
    const wxString programName = W(GetApplicationName());
    EXPECT_EQ(m_seen[0].title, programName);
    // Just the first line of the question is compared, because the box shows its text without
    // carriage returns, as the next check demands.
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
        // Centred over the main window, which stands well inside the screen,
        // to the few pixels that the window manager's frames may shift it.
        wxPoint offset = seen.box.GetPosition() + seen.box.GetSize() / 2 -
                         (seen.parent.GetPosition() + seen.parent.GetSize() / 2);
        EXPECT_LE(std::abs(offset.x), 4) << offset.x << "," << offset.y;
        EXPECT_LE(std::abs(offset.y), 4) << offset.x << "," << offset.y;
    }
    // The dialog is destroyed first, so that nothing it holds can still touch the file when its
    // bytes are read.
    m_dialog.reset();
    // Compared inside EXPECT_TRUE, so a difference does not print the whole database.
    EXPECT_TRUE(ReadFileBytes(DatabasePath()) == before);
}

// The face itself: a box the test did not expect, a box with other text, and
// an expected box that never came each fail the test; an expected box gets
// the answer the test gave.
using MessageBoxesExpectedTest = WindowTest;

TEST_F(MessageBoxesExpectedTest, OneGetsTheAnswerTheTestGave) {
    ExpectBox(kSyncQuestion, kIdNo);
    ExpectBoxStartingWith(kConnectionFailed);
    // Called on the host directly, without a main window: the presenter set in SetUp takes the box
    // and answers from the queue, first expected, first served.
    EXPECT_EQ(m_host.ShowMessageBox(nullptr, "Zolvand", kSyncQuestion, kMessageBoxYesNo), kIdNo);
    EXPECT_EQ(m_host.ShowMessageBox(nullptr, "Zolvand", std::string(kConnectionFailed) + "refused",
                                    kMessageBoxOk),
              kIdOk);
}

TEST_F(MessageBoxesExpectedTest, AnUnexpectedOneFailsTheTestAndAQuestionIsAnsweredNo) {
    int answer = 0;
    // The macro catches the failure and passes if there was exactly one with this text in it, so
    // the test itself stays green.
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
    // Both texts are near misses. The first begins with the expected text but is longer, where the
    // whole must match; the second contains the prefix, but one character too late.
    for (const Case& box : {Case{true, std::string(kConverted) + "!"},
                            Case{false, std::string("x") + kConnectionFailed}}) {
        SCOPED_TRACE(Readable(box.shown));
        if (box.wholeText) {
            ExpectBox(kConverted);
        } else {
            ExpectBoxStartingWith(kConnectionFailed);
        }
        // A mismatch still uses up the expected box, so TearDown finds the queue empty and adds no
        // second failure.
        EXPECT_NONFATAL_FAILURE(m_host.ShowMessageBox(nullptr, "Zolvand", box.shown, kMessageBoxOk),
                                "where the test expected");
    }
}

TEST_F(MessageBoxesExpectedTest, OneThatNeverCameFailsTheTest) {
    ExpectBox(kConverted);
    // The check also empties the queue, so TearDown does not report the same box again outside the
    // macro.
    EXPECT_NONFATAL_FAILURE(CheckExpectedBoxesCame(), "an expected message box never came");
}

namespace {

struct LongName {
    const char* name;
    // Length of the name before the end marker is added.
    std::size_t bytes;
    // Blanks between words, or one unbroken run.
    bool words;
    bool fitsWithoutScrolling;
};

// GoogleTest finds this overload by its argument type and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const LongName& longName, std::ostream* out) {
    *out << longName.name;
}

std::string LongGoodName(const LongName& longName) {
    // An ampersand is text, not a mnemonic.
    const std::string piece = longName.words ? "Товар & длинный " : "Товар&Длинный";
    std::string name;
    while (name.size() < longName.bytes) {
        name += piece;
    }
    // Cuts the last piece to the exact length: 16 pieces of 16 bytes make 256, trimmed to 255. The
    // marker added after that shows whether the end of the text was lost.
    name.resize(longName.bytes);
    return name + "|конец";
}

// Applied to both texts before they are compared, so that line breaks put in to wrap the text do
// not count as differences.
wxString WithoutLineFeeds(const wxString& text) {
    wxString result = text;
    result.Replace(wxString(wxUniChar('\n')), wxString());
    return result;
}

// What a refusal box showed, read while it was on screen.
struct SeenText {
    // `given` is the text the box was asked to show, `shown` what its text control really holds.
    wxString given;
    wxString shown;
    bool scrolls = false;
    wxRect box;
    wxRect workArea;
    // In client coordinates of the box, as is boxClient, while `box` and workArea are in screen
    // coordinates.
    wxRect textInBox;
    wxSize boxClient;
    double secondsToShow = 0;
};

}  // namespace

class LongMessageBoxTest : public MessageBoxesTest,
                           public ::testing::WithParamInterface<LongName> {};

TEST_P(LongMessageBoxTest, ShowsTheWholeReasonWithinTheScreen) {
    const std::string name = LongGoodName(GetParam());
    CShopDatabaseBuilder shop;
    // A sized good cannot be converted, and the refusal quotes its name, which is how the long
    // text gets into the box.
    shop.AddGood(1, name).Sized();
    WriteShop(shop);
    UseRealMessageBoxes();
    SeenText seen;
    // Set just before the press, so the time for choosing and moving the good is not counted.
    wxLongLong clicked = 0;
    CStepTimer steps;
    steps.Add(OnBox([&](CWxMessageBox& box) {
        seen.secondsToShow = (wxGetUTCTimeMillis() - clicked).ToDouble() / 1000;
        seen.given = box.GetText();
        wxWindow* text = box.GetTextWindow();
        // The kind of control tells the two layouts apart: a text area for text that has to
        // scroll, a plain label for text that fits.
        if (auto* area = dynamic_cast<wxTextCtrl*>(text)) {
            seen.scrolls = true;
            seen.shown = area->GetValue();
        } else if (auto* label = dynamic_cast<wxStaticText*>(text)) {
            // GetLabelText strips mnemonics, so an ampersand in the name comes back only if the
            // box escaped it.
            seen.shown = label->GetLabelText();
        }
        seen.box = box.GetScreenRect();
        seen.workArea = wxDisplay(&box).GetClientArea();
        // Going through screen coordinates gives the right place even if the text sits in a nested
        // panel.
        seen.textInBox = wxRect(box.ScreenToClient(text->GetScreenPosition()), text->GetSize());
        seen.boxClient = box.GetClientSize();
        // Enter answers, as on a short box: the text area does not take it.
        PressOn(box, WXK_RETURN);
    }));
    RunMainWindow([&](CWindowDriver& driver) {
        EXPECT_TRUE(
            ConvertFirstGood(driver, steps, 60000, [&] { clicked = wxGetUTCTimeMillis(); }));
    });
    steps.Stop();
    // The time is just printed; the limit that can fail the test is the 60 seconds given to
    // ConvertFirstGood.
    std::printf("%s: the refusal box showed after %.2f s\n", GetParam().name, seen.secondsToShow);
    EXPECT_EQ(seen.given, W("Товар \"" + name +
                            "\" является размерным товаром. К сожалению, размерные товары не "
                            "могут быть превращены в услуги"));
    // Every character is there, only line breaks put in.
    EXPECT_TRUE(WithoutLineFeeds(seen.shown) == WithoutLineFeeds(seen.given));
    EXPECT_EQ(seen.scrolls, !GetParam().fitsWithoutScrolling);
    if (GetParam().fitsWithoutScrolling) {
        // A label that fits must have been wrapped at least once, even when the name has no blanks
        // to break at.
        EXPECT_GT(seen.shown.Freq(wxUniChar('\n')), 0u);
    }
    EXPECT_TRUE(seen.workArea.Contains(seen.box))
        << "box " << seen.box.x << "," << seen.box.y << " " << seen.box.width << "x"
        << seen.box.height;
    EXPECT_TRUE(wxRect(seen.boxClient).Contains(seen.textInBox))
        << "text " << seen.textInBox.width << "x" << seen.textInBox.height << " in "
        << seen.boxClient.x << "x" << seen.boxClient.y;
}

INSTANTIATE_TEST_SUITE_P(MessageBoxes, LongMessageBoxTest,
                         ::testing::Values(LongName{"Words255Bytes", 255, true, true},
                                           LongName{"Unbroken255Bytes", 255, false, true},
                                           LongName{"Words136Kilobytes", 136 * 1024, true, false},
                                           LongName{"Words1Megabyte", 1 << 20, true, false},
                                           LongName{"Unbroken1Megabyte", 1 << 20, false, false}));

namespace {

// `outcome` is the text of the box that follows the question, and `chosenAfter` the number of
// goods then left in the chosen list: 0 when converted, 1 when refused.
struct QuestionKey {
    const char* name;
    int key;
    const char* outcome;
    int chosenAfter;
};

void PrintTo(const QuestionKey& questionKey, std::ostream* out) {
    *out << questionKey.name;
}

}  // namespace

class QuestionKeyTest : public MessageBoxesTest, public ::testing::WithParamInterface<QuestionKey> {
protected:
    // Unlike Answer, this records nothing, so the box after the question is the single entry in
    // m_seen.
    CStepTimer::Step Press(int key) {
        return OnBox([this, key](CWxMessageBox& box) { PressOn(box, key); });
    }
};

// Enter takes the default answer, Yes; Escape answers No.
TEST_P(QuestionKeyTest, AnswersTheSynchronisationQuestion) {
    CShopDatabaseBuilder shop = DemoShop();
    shop.SetSetting("DATABASE ID", "1").SetSetting("SYNCRO FOLDER", "C:\\Sync");
    WriteShop(shop);
    UseRealMessageBoxes();
    CStepTimer steps;
    steps.Add(Press(GetParam().key));
    steps.Add(Answer(W("ОК")));
    RunMainWindow([&](CWindowDriver& driver) {
        EXPECT_TRUE(ConvertFirstGood(driver, steps, 15000));
        EXPECT_EQ(List(IDC_CHOSEN_LIST).GetCount(), GetParam().chosenAfter);
    });
    steps.Stop();
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_EQ(m_seen[0].message, W(GetParam().outcome));
}

INSTANTIATE_TEST_SUITE_P(
    MessageBoxes, QuestionKeyTest,
    ::testing::Values(QuestionKey{"Enter", WXK_RETURN, "Выбранные вами товары превращены в услуги",
                                  0},
                      QuestionKey{"Escape", WXK_ESCAPE, "Прервано пользователем", 1}));
