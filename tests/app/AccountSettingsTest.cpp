#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/AccountSettings.h"

namespace {

// Puts back both account variables as they were before the test.
class AccountSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedUser = Saved("ZOLVAND_FIREBIRD_USER");
        m_savedPassword = Saved("ZOLVAND_FIREBIRD_PASSWORD");
        ::unsetenv("ZOLVAND_FIREBIRD_USER");
        ::unsetenv("ZOLVAND_FIREBIRD_PASSWORD");
    }
    void TearDown() override {
        Restore("ZOLVAND_FIREBIRD_USER", m_savedUser);
        Restore("ZOLVAND_FIREBIRD_PASSWORD", m_savedPassword);
    }

private:
    static std::optional<std::string> Saved(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::optional<std::string> m_savedUser;
    std::optional<std::string> m_savedPassword;
};

TEST_F(AccountSettingsTest, UnsetVariablesGiveTheStandardAccount) {
    EXPECT_EQ(GetFirebirdUser(), "sysdba");
    EXPECT_EQ(GetFirebirdPassword(), "quibzelop");
}

TEST_F(AccountSettingsTest, SetVariablesWin) {
    ::setenv("ZOLVAND_FIREBIRD_USER", "clerk", 1);
    ::setenv("ZOLVAND_FIREBIRD_PASSWORD", "p\xE0ss word", 1);
    EXPECT_EQ(GetFirebirdUser(), "clerk");
    EXPECT_EQ(GetFirebirdPassword(), "p\xE0ss word");
}

TEST_F(AccountSettingsTest, EmptyVariablesCountAsSet) {
    ::setenv("ZOLVAND_FIREBIRD_USER", "", 1);
    ::setenv("ZOLVAND_FIREBIRD_PASSWORD", "", 1);
    EXPECT_EQ(GetFirebirdUser(), "");
    EXPECT_EQ(GetFirebirdPassword(), "");
}

TEST_F(AccountSettingsTest, EachVariableStandsAlone) {
    ::setenv("ZOLVAND_FIREBIRD_PASSWORD", "secret", 1);
    EXPECT_EQ(GetFirebirdUser(), "sysdba");
    EXPECT_EQ(GetFirebirdPassword(), "secret");
}

}  // namespace
