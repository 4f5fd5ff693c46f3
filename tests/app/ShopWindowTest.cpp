/*
 * Gives a test its own temporary folder, writes shop.db and shop.ini there and opens the main
 * window on it through the in-memory host. Files a test needs have to be written before the window
 * is opened. ExecuteOnShop and QueryShop use connections of their own, so they see what is
 * committed and not the window's view.
 */
#include "tests/app/ShopWindowTest.h"

#include "db/CSQLiteDatabase.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QuerySQLiteValue.h"

void ShopWindowTest::SetUp() {
    ASSERT_FALSE(m_folder.Path().empty()) << "no temporary folder";
}

void ShopWindowTest::TearDown() {
    // Destroys the window while the host it was built on still exists.
    m_window.reset();
}

void ShopWindowTest::WriteShop(const CShopDatabaseBuilder& shop) {
    std::string error;
    ASSERT_TRUE(shop.WriteSQLiteFile(DatabasePath(), error)) << error;
}

void ShopWindowTest::WriteSettingsFile(const std::string& content) {
    ASSERT_TRUE(WriteFileBytes(m_folder.File("shop.ini"), content)) << "cannot write shop.ini";
}

void ShopWindowTest::ExecuteOnShop(const std::string& sql) {
    CSQLiteDatabase database;
    std::string error;
    ASSERT_TRUE(database.Open(DatabasePath(), "", "", error)) << error;
    ASSERT_TRUE(database.Execute(sql, error)) << error;
}

std::string ShopWindowTest::QueryShop(const std::string& sql) {
    std::string value;
    std::string error;
    if (!QuerySQLiteValue(DatabasePath(), sql, value, error)) {
        // ASSERT macros need a void function, so the failure is only recorded and the caller goes
        // on with value.
        ADD_FAILURE() << sql << ": " << error;
    }
    return value;
}

CZolvandDlg& ShopWindowTest::OpenWindow() {
    m_window = std::make_unique<CZolvandDlg>(m_host, m_folder.Path());
    m_host.Open(*m_window);
    return *m_window;
}

CZolvandDlg& ShopWindowTest::OpenWindowWithoutConnection() {
    WriteSettingsFile("[General]\r\nNETWORK MODE=1\r\nFIREBIRD SERVER ADDRESS=127.0.0.1/1\r\n");
    OpenWindow();
    EXPECT_EQ(m_window->Database(), nullptr);
    EXPECT_EQ(m_host.Messages().size(), 1u);
    m_host.ClearMessages();
    return *m_window;
}

void ShopWindowTest::Choose(int id) {
    std::vector<int> ids = Ids(IDC_GOODS_LIST);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id) {
            m_host.Select(IDC_GOODS_LIST, static_cast<int>(i));
            m_host.Press(IDC_MOVE_TO_CHOSEN);
            // Stops at the first match: of two entries with one identifier, the upper one moves.
            return;
        }
    }
    ADD_FAILURE() << "good " << id << " is not in the goods list";
}

void ShopWindowTest::ChooseAll(const std::vector<int>& ids) {
    for (int id : ids) {
        Choose(id);
    }
}

std::vector<std::string> ShopWindowTest::Texts(int listId) {
    return m_host.ListTexts(listId);
}

std::vector<int> ShopWindowTest::Ids(int listId) {
    return m_host.ListIds(listId);
}

std::string ShopWindowTest::LastMessage() const {
    // Without messages this gives an empty string, so a caller's comparison fails instead of
    // back() reading an empty list.
    return m_host.Messages().empty() ? std::string() : m_host.Messages().back().text;
}
