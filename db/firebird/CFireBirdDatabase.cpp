#include "db/firebird/CFireBirdDatabase.h"

#include <ibase.h>

namespace {
const char kNotReady[] = "The Firebird backend is not built yet";
}

CFireBirdDatabase::CFireBirdDatabase() : m_database(0), m_transaction(0) {}

bool CFireBirdDatabase::ExecuteWithBlob(const std::string&, const void*, int, std::string& error) {
    error = kNotReady;
    return false;
}
bool CFireBirdDatabase::ExecuteWithCallback(const std::string&, std::string& error, RowCallback,
                                            void*) {
    error = kNotReady;
    return false;
}
bool CFireBirdDatabase::OpenRecordset(const std::string&, std::string& error,
                                      std::unique_ptr<CAbstractRecordset>&) {
    error = kNotReady;
    return false;
}
bool CFireBirdDatabase::Execute(const std::string&, std::string& error) {
    error = kNotReady;
    return false;
}
bool CFireBirdDatabase::Close() {
    return false;
}
bool CFireBirdDatabase::IsConnected() {
    return m_database != 0;
}
bool CFireBirdDatabase::Open(const std::string&, const std::string&, const std::string&,
                             std::string& error) {
    error = kNotReady;
    return false;
}
bool CFireBirdDatabase::BeginTransaction(std::string& error) {
    error = kNotReady;
    return false;
}
bool CFireBirdDatabase::CommitTransaction(std::string& error) {
    error = kNotReady;
    return false;
}
bool CFireBirdDatabase::RollbackTransaction(std::string& error) {
    error = kNotReady;
    return false;
}
bool CFireBirdDatabase::BeginWriteTransaction(const char*, std::string& error) {
    error = kNotReady;
    return false;
}
bool CFireBirdDatabase::IsNetwork() {
    return true;
}
std::string CFireBirdDatabase::FormatStatus(const void*) {
    return std::string();
}
CFireBirdDatabase::~CFireBirdDatabase() {}
bool CFireBirdDatabase::StartDefaultTransaction(void*) {
    return false;
}
void CFireBirdDatabase::RollbackOwnTransaction() {}
