#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CZolvandDlg.h"
#include "app/Resources.h"
#include "platform/memory/CMemoryDialogHost.h"
#include "tests/support/CTempFolder.h"
#include "tools/demoshop/CShopDatabaseBuilder.h"

// A shop folder of its own for each test, and a main window on it driven
// through the in-memory face.
class ShopWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string DatabasePath() const { return m_folder.File("shop.db"); }
    void WriteShop(const CShopDatabaseBuilder& shop);
    void WriteSettingsFile(const std::string& content);
    // Sends statements to the shop file through a connection of its own.
    void ExecuteOnShop(const std::string& sql);
    // The first column of the first row, through a connection of its own.
    std::string QueryShop(const std::string& sql);

    // Makes the main window and initialises it.
    CZolvandDlg& OpenWindow();
    // A window whose connection failed: network mode towards a port that
    // refuses at once. Its connection message is cleared.
    CZolvandDlg& OpenWindowWithoutConnection();
    void SelectGroup(int index) { m_host.ChangeSelection(IDC_GROUP_LIST, index); }
    // Moves the goods-list entry that has this identifier to the chosen list.
    void Choose(int id);
    void ChooseAll(const std::vector<int>& ids);

    std::vector<std::string> Texts(int listId);
    std::vector<int> Ids(int listId);
    int Selection(int listId) { return m_host.List(listId).GetCurSel(); }
    std::vector<std::string> Messages() const { return m_host.MessageTexts(); }
    std::string LastMessage() const;

    CTempFolder m_folder;
    CMemoryDialogHost m_host;
    std::unique_ptr<CZolvandDlg> m_window;
};
