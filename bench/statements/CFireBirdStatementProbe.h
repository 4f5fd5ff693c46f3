#pragma once

#include <string>
#include <vector>

#include "bench/statements/CStatementProbe.h"

// Statements on a Firebird server through the client library; work is the
// attachment's page fetches (isc_info_fetches, as isql's SET STATS shows
// them), plans come from the prepared statement (isc_info_sql_get_plan).
// Every statement is sent in dialect 1, as the tool sends it.
class CFireBirdStatementProbe : public CStatementProbe {
public:
    ~CFireBirdStatementProbe() override;

    bool Open(const std::string& connection, const std::string& user, const std::string& password,
              std::string& error);
    const char* WorkName() const override { return "fetches"; }
    bool Begin(std::string& error) override;
    bool Rollback(std::string& error) override;
    bool Run(const std::string& sql, StatementCost& cost, std::string& error) override;
    std::string Plan(const std::string& sql) override;

private:
    // Fetches so far on this attachment; negative when the server did not say.
    long Fetches();
    std::string Messages(const long* status);
    bool Prepare(const std::string& sql, unsigned int& statement, void*& descriptor,
                 std::string& error);
    void Release(unsigned int& statement, void*& descriptor);

    unsigned int m_database = 0;
    unsigned int m_transaction = 0;
};
