#pragma once

#include <string>

// What one statement cost, summed over the times it was run.
struct StatementCost {
    int runs = 0;
    double seconds = 0;
    // The backend's own count of work: page fetches on Firebird, virtual
    // machine steps on SQLite.
    double work = 0;
};

// One backend's connection for measuring statements one by one, straight
// through its C library, so that nothing of the tool's own stands between.
class CStatementProbe {
public:
    virtual ~CStatementProbe() = default;

    // What `work` counts, for the table's heading.
    virtual const char* WorkName() const = 0;
    virtual bool Begin(std::string& error) = 0;
    virtual bool Rollback(std::string& error) = 0;
    // Runs `sql` inside the open transaction, reading every row it gives, and
    // adds its time and work to `cost`.
    virtual bool Run(const std::string& sql, StatementCost& cost, std::string& error) = 0;
    // The plan the backend chooses for `sql`, on one line.
    virtual std::string Plan(const std::string& sql) = 0;
};
