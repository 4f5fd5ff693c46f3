#include "db/CAbstractDatabase.h"

bool CAbstractDatabase::EndTransaction(int commit, std::string& error) {
    return commit != 0 ? CommitTransaction(error) : RollbackTransaction(error);
}
