/*
 * Compares the real main window with its dialog template: the place, size and order of the
 * controls, the tab order, and the drawn text. Template rectangles are turned into pixels by the
 * window itself, so the expected values follow its font. Text is judged from a copy of the screen,
 * by counting dark pixels inside those rectangles. The tests depend on the controls being children
 * in the same order as in the template.
 */
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include "platform/wx/CWxDialogWindow.h"
#include "tests/wx/WindowTest.h"
#include "tools/demoshop/DemoShop.h"

namespace {

// Dialog units: how high the closed group list stands.
const int kClosedDropDownHeight = 12;

wxRect TemplateRect(wxWindow* window, const CControlTemplate& control) {
    // A drop-down's template height is not used; the closed height stands in for it.
    int height = control.kind == ControlKind::DropDownList ? kClosedDropDownHeight : control.height;
    return wxRect(window->ConvertDialogToPixels(wxPoint(control.x, control.y)),
                  window->ConvertDialogToPixels(wxSize(control.width, height)));
}

// The window's controls: a message box made ahead over the window is a child
// of it too, but no control.
std::vector<wxWindow*> Controls(wxWindow* window) {
    std::vector<wxWindow*> controls;
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsTopLevel()) {
            controls.push_back(child);
        }
    }
    return controls;
}

// Rectangles are relative to the parent window, so moving the window as a whole does not change
// them.
std::vector<wxRect> ControlRects(wxWindow* window) {
    std::vector<wxRect> rects;
    for (wxWindow* control : Controls(window)) {
        rects.push_back(control->GetRect());
    }
    return rects;
}

// The closed group list stands on the template's lower edge, as wide as the
// template says, and tall enough for GTK to draw its text whole: it grows
// upwards, into no other control.
void ExpectClosedDropDownFits(wxWindow* list, const wxRect& templateRect, wxWindow* window) {
    const wxRect rect = list->GetRect();
    EXPECT_EQ(rect.x, templateRect.x);
    EXPECT_EQ(rect.width, templateRect.width);
    EXPECT_EQ(rect.GetBottom(), templateRect.GetBottom());
    EXPECT_GE(rect.height, list->GetBestSize().y);
    for (wxWindow* other : Controls(window)) {
        if (other != list) {
            EXPECT_FALSE(rect.Intersects(other->GetRect()))
                << "overlaps control " << other->GetId();
        }
    }
}

// Copies from the screen, not from the window, so it shows what was really drawn, including
// anything that covers the window. The window must therefore be visible and painted.
wxImage CaptureClientArea(wxWindow* window) {
    wxSize size = window->GetClientSize();
    wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    // The bitmap has to be released from the memory DC before it is converted.
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Pixels clearly darker than the window's background: drawn text.
int InkPixels(const wxImage& image, const wxRect& rect, const wxColour& background) {
    // Brightness is the mean of the three channels. With a background of 240, only pixels below
    // 140 count, which leaves out light edges and shading. The loops also stop at the image's
    // border, so a rectangle that reaches past it is cut short.
    int backgroundLevel = (background.Red() + background.Green() + background.Blue()) / 3;
    int ink = 0;
    for (int y = rect.y; y < rect.GetBottom() && y < image.GetHeight(); ++y) {
        for (int x = rect.x; x < rect.GetRight() && x < image.GetWidth(); ++x) {
            int level = (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
            ink += level < backgroundLevel - 100 ? 1 : 0;
        }
    }
    return ink;
}

}  // namespace

class LayoutTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WriteShop(DemoShop());
    }
};

TEST_F(LayoutTest, ControlsStandWhereTheDialogUnitsPutThemInTabOrder) {
    RunMainWindow([&](CWindowDriver& driver) {
        CWxDialogWindow* window = driver.Window();
        const CDialogTemplate& dialog = MainDialogTemplate();
        EXPECT_EQ(window->GetClientSize(),
                  window->ConvertDialogToPixels(wxSize(dialog.width, dialog.height)));
        const std::vector<wxWindow*> children = Controls(window);
        // Must hold before the loop, which indexes the template's controls by the child's
        // position.
        ASSERT_EQ(children.size(), dialog.controls.size());
        std::size_t index = 0;
        for (wxWindow* child : children) {
            const CControlTemplate& control = dialog.controls[index++];
            if (control.kind == ControlKind::DropDownList) {
                ExpectClosedDropDownFits(child, TemplateRect(window, control), window);
            } else {
                // The index has already moved on, so the message counts controls from one.
                EXPECT_EQ(child->GetRect(), TemplateRect(window, control)) << "control " << index;
            }
            // Controls with the shared static id are checked by place alone.
            if (control.id != kStaticId) {
                EXPECT_EQ(child->GetId(), control.id);
            }
        }

        std::vector<int> tabOrder;
        for (int i = 0; i < 7; ++i) {
            // The focus is read before Tab is pressed, so the first entry is the control focused
            // when the window opens.
            tabOrder.push_back(wxWindow::FindFocus()->GetId());
            driver.PressKey(WXK_TAB);
        }
        EXPECT_EQ(tabOrder,
                  (std::vector<int>{IDC_GROUP_LIST, IDC_GOODS_LIST, IDC_MOVE_TO_CHOSEN,
                                    IDC_MOVE_TO_GOODS, IDC_CHOSEN_LIST, kIdOk, kIdCancel}));
    });
}

TEST_F(LayoutTest, NothingMovesWhenTheWindowIsResized) {
    RunMainWindow([&](CWindowDriver& driver) {
        CWxDialogWindow* window = driver.Window();
        std::vector<wxRect> before = ControlRects(window);
        wxSize size = window->GetSize();
        // One size is larger and one smaller: 600 by 400 becomes 800 by 550, then 350 by 200. Both
        // start from the original size, not from each other.
        for (wxSize changed : {size + wxSize(200, 150), size - wxSize(250, 200)}) {
            window->SetSize(changed);
            // A resize may take effect later, so the new size is awaited before the controls are
            // compared.
            ASSERT_TRUE(CWindowDriver::WaitUntil([&] { return window->GetSize() == changed; }));
            CWindowDriver::Settle(200);
            EXPECT_EQ(ControlRects(window), before);
        }
    });
}

TEST_F(LayoutTest, CyrillicTextRendersAndTheScreenshotIsWritten) {
    RunMainWindow([&](CWindowDriver& driver) {
        CWxDialogWindow* window = driver.Window();
        driver.ClickListRow(IDC_GOODS_LIST, 2);
        driver.Click(IDC_MOVE_TO_CHOSEN);
        // The second press makes no new selection, so reaching a count of two also needs the goods
        // list to keep a row selected after the first move.
        driver.Click(IDC_MOVE_TO_CHOSEN);
        ASSERT_TRUE(WaitForCount(IDC_CHOSEN_LIST, 2));
        window->Update();
        CWindowDriver::Settle(500);
        wxImage image = CaptureClientArea(window);
        ASSERT_TRUE(image.IsOk());
        // Saved ahead of the text checks, so the picture is there to look at when one of them
        // fails.
        ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(ZOLVAND_WX_SCREENSHOT), wxBITMAP_TYPE_PNG));

        wxColour background = window->GetBackgroundColour();
        const std::vector<CControlTemplate>& controls = MainDialogTemplate().controls;
        for (const CControlTemplate& control : controls) {
            if (control.kind != ControlKind::Text) {
                continue;
            }
            EXPECT_GT(InkPixels(image, TemplateRect(window, control), background), 40)
                << control.text;
        }
        // Taken by position, so the goods list must stay second in the template. Its own ground is
        // taken as white, which makes pixels below 155 count as ink.
        wxRect goods = TemplateRect(window, controls[1]);
        EXPECT_GT(InkPixels(image, goods, *wxWHITE), 200);

        // Glyphs the fonts lack would show as boxes far wider than letters.
        int cyrillic = window->GetTextExtent(W("Превращение товаров")).x;
        // The Latin spelling of the same words gives the scale: if it is 200 pixels wide, the
        // Cyrillic text must be wider than 100 and narrower than 300.
        int latin = window->GetTextExtent(wxString::FromAscii("Prevrashchenie tovarov")).x;
        EXPECT_GT(cyrillic, latin / 2);
        EXPECT_LT(cyrillic, latin * 3 / 2);
    });
}
