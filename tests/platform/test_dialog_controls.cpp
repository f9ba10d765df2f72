// The standard controls' list, selection, check and range rules.
#include <vector>

#include "PlatformTestSupport.h"

namespace {

class ControlsTest : public UiTest {
protected:
    // The parent has no WS_VISIBLE, so it starts hidden, and the geometry test relies on that for
    // its visibility checks.
    void SetUp() override { ASSERT_TRUE(m_parent.CreateEx(0, "AfxWnd", "p", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr)); }
    CWnd m_parent;
};

TEST_F(ControlsTest, SortedListInsertsCaseBlindAndKeepsSelectionOnItsItem)
{
    CListBox list;
    ASSERT_TRUE(list.Create(LBS_SORT | LBS_NOTIFY, CRect(0, 0, 50, 50), &m_parent, 7));
    // Trace of the case-blind sort: "Apple" goes before "pear", "fig" lands between them, and
    // "apple" ties with "Apple" and goes after it. The list is then Apple, apple, fig, pear.
    EXPECT_EQ(list.AddString("pear"), 0);
    EXPECT_EQ(list.AddString("Apple"), 0);
    EXPECT_EQ(list.AddString("fig"), 1);
    EXPECT_EQ(list.AddString("apple"), 1) << "equal texts keep their order";
    list.SetCurSel(2);  // fig
    // Even in a sorted list, InsertString puts the item at the index given, and the selection
    // moves with "fig" from 2 to 3.
    list.InsertString(0, "zzz");
    EXPECT_EQ(list.GetCurSel(), 3);
    list.DeleteString(0);
    EXPECT_EQ(list.GetCurSel(), 2);
    // Deleting the selected item ("fig") clears the selection. Apple, apple and pear remain.
    list.DeleteString(2);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.FindString(-1, "AP"), 0);
    EXPECT_EQ(list.FindString(0, "ap"), 1) << "search starts after the given item";
    EXPECT_EQ(list.FindString(1, "ap"), 0) << "and wraps";
    EXPECT_EQ(list.FindStringExact(-1, "PEAR"), 2);
    EXPECT_EQ(list.FindStringExact(-1, "pea"), LB_ERR);
    EXPECT_EQ(list.SetCurSel(9), LB_ERR);
    EXPECT_EQ(list.SetItemData(9, 1), LB_ERR);
    EXPECT_EQ(list.GetItemData(9), DWORD_PTR(LB_ERR));
    EXPECT_EQ(m_parent.GetDlgItem(7), &list);
}

// One script of item calls, answers collected: list and combo boxes share
// their item rules (bad indices, selection kept on its item, texts, data).
template <typename Box, typename GetText>
std::vector<long long> RunItemScript(Box& box, GetText getText)
{
    std::vector<long long> r;
    // The expected answers, traced: "a" at the end gives 0, and index 5 past the end fails with
    // -1. "b" at 0 gives [b, a], and selecting 1 picks "a". A null text inserts an empty item at
    // 1, and the selection follows "a" to 2.
    r.push_back(box.InsertString(-1, "a"));
    r.push_back(box.InsertString(5, "x"));  // beyond the end
    r.push_back(box.InsertString(0, "b"));
    r.push_back(box.SetCurSel(1));              // "a"
    r.push_back(box.InsertString(1, nullptr));  // an empty item before the selection
    r.push_back(box.GetCurSel());
    // Index 7 fails with -1. Deleting 0 returns the 2 items left, and the selection moves to 1.
    r.push_back(box.DeleteString(7));
    r.push_back(box.DeleteString(0));
    r.push_back(box.GetCurSel());
    CString text = "junk";
    // A bad index returns -1 and empties the CString that held "junk".
    r.push_back(getText(box, 9, text));
    r.push_back(text.GetLength());
    char buffer[8] = "zz";
    // Returns the length 1 of "a" and copies it into the buffer. A null buffer gets -1.
    r.push_back(getText(box, 1, buffer));
    r.push_back(buffer[0]);
    r.push_back(getText(box, 1, static_cast<LPTSTR>(nullptr)));
    // SetItemData returns 0 on success. Reading index 5, or writing index -1, both fail with -1.
    r.push_back(box.SetItemData(1, 42));
    r.push_back(static_cast<long long>(box.GetItemData(1)));
    r.push_back(static_cast<long long>(box.GetItemData(5)));
    r.push_back(box.SetItemData(-1, 1));
    // Returns the 1 item left, and the selection is cleared.
    r.push_back(box.DeleteString(1));  // the selected item
    r.push_back(box.GetCurSel());
    return r;
}

TEST_F(ControlsTest, ListAndComboShareTheirItemRules)
{
    // Both box types must give exactly the 20 answers traced in RunItemScript.
    const std::vector<long long> expected{0, -1, 0, 1, 1, 2, -1, 2, 1, -1, 0, 1, 'a', -1, 0, 42, -1, -1, 1, -1};
    CListBox list;
    ASSERT_TRUE(list.Create(0, CRect(0, 0, 50, 50), &m_parent, 7));
    EXPECT_EQ(RunItemScript(list, [](CListBox& b, int i, auto&& out) { return b.GetText(i, out); }), expected);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN, CRect(0, 0, 50, 50), &m_parent, 8));
    EXPECT_EQ(RunItemScript(combo, [](CComboBox& b, int i, auto&& out) { return b.GetLBText(i, out); }), expected);
}

TEST_F(ControlsTest, ComboTextFollowsSelectionAndDropListIgnoresText)
{
    CComboBox drop;
    ASSERT_TRUE(drop.Create(CBS_DROPDOWNLIST, CRect(0, 0, 50, 50), &m_parent, 1));
    drop.AddString("one");
    drop.AddString("two");
    drop.SetCurSel(1);
    CString text;
    // A drop list shows the selected item's text and ignores SetWindowText.
    drop.GetWindowText(text);
    EXPECT_EQ(text, "two");
    drop.SetWindowText("other");
    drop.GetWindowText(text);
    EXPECT_EQ(text, "two");
    EXPECT_EQ(drop.SetCurSel(5), CB_ERR);
    EXPECT_EQ(drop.GetCurSel(), -1) << "an out-of-range index clears the selection";

    CComboBox edit;
    // A drop-down keeps free text apart from its items, and CBS_SORT puts "chromosome" before
    // "map".
    ASSERT_TRUE(edit.Create(CBS_DROPDOWN | CBS_SORT, CRect(0, 0, 50, 50), &m_parent, 2));
    edit.AddString("map");
    edit.AddString("chromosome");
    edit.SetWindowText("strain");
    edit.GetWindowText(text);
    EXPECT_EQ(text, "strain");
    CString item;
    edit.GetLBText(0, item);
    EXPECT_EQ(item, "chromosome");
}

TEST_F(ControlsTest, AutoButtonsAndRadioGroups)
{
    CButton a, b, c, other, check;
    ASSERT_TRUE(a.Create("a", BS_AUTORADIOBUTTON | WS_GROUP, CRect(), &m_parent, 1));
    ASSERT_TRUE(b.Create("b", BS_AUTORADIOBUTTON, CRect(), &m_parent, 2));
    ASSERT_TRUE(c.Create("c", BS_AUTORADIOBUTTON, CRect(), &m_parent, 3));
    ASSERT_TRUE(other.Create("o", BS_AUTORADIOBUTTON | WS_GROUP, CRect(), &m_parent, 4));
    ASSERT_TRUE(check.Create("k", BS_AUTOCHECKBOX, CRect(), &m_parent, 5));
    other.SetCheck(1);
    // a starts a group that runs through c, and other starts a second group. Clicking a and then c
    // leaves only c checked in the first group.
    a.Click();
    c.Click();
    EXPECT_EQ(a.GetCheck(), 0);
    EXPECT_EQ(c.GetCheck(), 1);
    EXPECT_EQ(other.GetCheck(), 1) << "another group is left alone";
    check.Click();
    EXPECT_EQ(check.GetCheck(), 1);
    check.EnableWindow(FALSE);
    check.Click();
    EXPECT_EQ(check.GetCheck(), 1) << "a disabled button ignores clicks";
    check.SetCheck(2);
    EXPECT_EQ(check.GetCheck(), 1) << "two-state boxes have no third state";
    CButton push;
    ASSERT_TRUE(push.Create("p", BS_PUSHBUTTON, CRect(), &m_parent, 6));
    push.SetCheck(1);
    EXPECT_EQ(push.GetCheck(), 0) << "push buttons have no check state";
    // Checking 2 in the range 1..3 clears 1 and 3.
    m_parent.CheckRadioButton(1, 3, 2);
    EXPECT_EQ(m_parent.GetCheckedRadioButton(1, 3), 2);
}

TEST_F(ControlsTest, ProgressPositionStaysInRangeAndStepWraps)
{
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(PBS_SMOOTH, CRect(), &m_parent, 12));
    bar.SetRange32(0, 200);
    // SetPos returns the old position. 500 is clamped to 200, and the call returns the previous
    // 50.
    EXPECT_EQ(bar.SetPos(50), 0);
    EXPECT_EQ(bar.SetPos(500), 50);
    EXPECT_EQ(bar.GetPos(), 200);
    // Returns the previous step, 10, which is the one in place before this call.
    EXPECT_EQ(bar.SetStep(20), 10);
    // StepIt returns the old 200, and since 220 passes the top, the position wraps to the minimum,
    // 0.
    EXPECT_EQ(bar.StepIt(), 200);
    EXPECT_EQ(bar.GetPos(), 0) << "stepping past the end starts again";
    // The new range pulls the position of 0 up to its minimum, 10. OffsetPos(-5) returns that 10
    // and stays clamped at 10.
    bar.SetRange32(10, 110);
    EXPECT_EQ(bar.GetPos(), 10);
    EXPECT_EQ(bar.OffsetPos(-5), 10);
    EXPECT_EQ(bar.GetPos(), 10);
}

TEST_F(ControlsTest, GeometryAndVisibilityFollowTheParent)
{
    m_parent.MoveWindow(100, 50, 300, 200);
    CButton button;
    // The child rectangle is in the parent's client coordinates, and the screen rect expected is
    // that rect offset by exactly the parent's 100,50.
    ASSERT_TRUE(button.Create("Cancel", WS_VISIBLE, CRect(10, 20, 60, 40), &m_parent, 10));
    CRect r;
    button.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(110, 70, 160, 90));
    CPoint pt(115, 75);
    button.ScreenToClient(&pt);
    EXPECT_EQ(pt, CPoint(5, 5));
    EXPECT_FALSE(button.IsWindowVisible()) << "the parent is hidden";
    m_parent.ShowWindow(SW_SHOW);
    EXPECT_TRUE(button.IsWindowVisible());
    m_parent.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(m_parent.GetExStyle() & WS_EX_TOPMOST);
    m_parent.DestroyWindow();
    EXPECT_EQ(button.m_hWnd, nullptr) << "children end with their parent";
}

TEST_F(ControlsTest, GetDlgItemIntRules)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(0, CRect(), &m_parent, 3));
    // Each tuple gives the text, the signed flag, the expected translated flag and the value.
    // Signed "-7" comes back as its UINT bit pattern. Unsigned reading refuses "-7" but accepts
    // 4294967295, and signed reading refuses one past the int maximum.
    const std::tuple<const char*, BOOL, BOOL, UINT> cases[] = {
        {" 42 ", TRUE, TRUE, 42u}, {"-7", TRUE, TRUE, static_cast<UINT>(-7)}, {"-7", FALSE, FALSE, 0u},
        {"4x", TRUE, FALSE, 0u},   {"", TRUE, FALSE, 0u},                   {"2147483648", TRUE, FALSE, 0u},
        {"4294967295", FALSE, TRUE, 4294967295u},
    };
    for (const auto& [text, bSigned, ok, value] : cases) {
        edit.SetWindowText(text);
        // Starting at -1 shows that every call writes trans.
        BOOL trans = -1;
        EXPECT_EQ(m_parent.GetDlgItemInt(3, &trans, bSigned), value) << text;
        EXPECT_EQ(trans, ok) << text;
    }
}

}  // namespace
